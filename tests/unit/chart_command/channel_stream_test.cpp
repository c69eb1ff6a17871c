// spurchart's outputs on their way to a channel: runs of whole lines, a line cut only by the
// close; the first failure stops the stream and is the refusal naming the output; a termination
// passes on as it came, the whole lines before it handed over.
#include "chart_command/channel_stream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "chart_command/refusal.h"
#include "core/termination.h"

namespace chart_command {
namespace {

using results::MediaOutcome;

// Every write it was asked for, into a record that outlives it, answered as told.
struct Record {
    std::vector<std::string> writes;
    bool closed = false;
    std::size_t failAtWrite = 0;  // from 1; 0 for none
    bool terminate = false;
};

struct RecordingChannel final : results::MediaChannel {
    explicit RecordingChannel(Record& record) : record_(record) {}
    MediaOutcome write(std::string_view bytes) override {
        record_.writes.emplace_back(bytes);
        if (record_.writes.size() != record_.failAtWrite) return MediaOutcome::done();
        if (record_.terminate) throw core::TerminationRequested{143};
        return MediaOutcome::of(MediaOutcome::Status::diskFull);
    }
    MediaOutcome close() noexcept override {
        record_.closed = true;
        return MediaOutcome::done();
    }
    Record& record_;
};

std::unique_ptr<ChannelStream> streamTo(Record& record, std::size_t mostBytes = 8) {
    return std::make_unique<ChannelStream>(std::make_unique<RecordingChannel>(record), "out.csv",
                                           mostBytes, [] {});
}

TEST(ChannelStream, HandsOverWholeLinesAndTheUnendedRestOnlyAtTheClose) {
    Record record;
    auto out = streamTo(record);
    out->stream() << "ab\ncd";
    out->stream() << "e\nf" << 'g' << "\n"
                  << "tail";
    // Lines gathered up to 8 bytes: "ab\ncde\n" went when "fg\n" came, which waits with "tail".
    EXPECT_EQ(record.writes, (std::vector<std::string>{"ab\ncde\n"}));
    out->close();
    EXPECT_EQ(record.writes, (std::vector<std::string>{"ab\ncde\n", "fg\ntail"}));
    EXPECT_TRUE(record.closed);
}

TEST(ChannelStream, AFailureStopsTheStreamAndIsARefusalNamingTheOutput) {
    Record record;
    record.failAtWrite = 2;
    auto out = streamTo(record, 4);
    out->stream() << "1234\n5678\n9abc\n";
    EXPECT_FALSE(out->stream()) << "the stream has stopped";
    out->stream() << "more\n";
    EXPECT_EQ(record.writes.size(), 2u) << "nothing after the failure";
    try {
        out->check();
        FAIL() << "no refusal";
    } catch (const Refusal& refusal) {
        EXPECT_EQ(refusal.status, failureStatus);
        EXPECT_EQ(refusal.message, "out.csv: Error 61  at pgm-ctr: 250 - disk full");
    }
    EXPECT_THROW(out->close(), Refusal);
    EXPECT_TRUE(record.closed);
}

TEST(ChannelStream, ATerminationPassesOnAndTheLinesBeforeItStay) {
    Record record;
    record.failAtWrite = 2;
    record.terminate = true;
    auto out = streamTo(record, 4);
    out->stream() << "1234\n5678\n9abc\n";
    try {
        out->check();
        FAIL() << "no termination";
    } catch (const core::TerminationRequested& termination) {
        EXPECT_EQ(termination.exitStatus, 143);
    }
    out.reset();
    EXPECT_EQ(record.writes, (std::vector<std::string>{"1234\n", "5678\n"}))
        << "nothing after the write the termination cut short";
    EXPECT_TRUE(record.closed);
}

}  // namespace
}  // namespace chart_command
