// The results file's lines gathered whole and handed over a run of whole lines at a time, on a
// channel that records its requests and on a real device that is full.
#include "results/line_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/fatal_error.h"
#include "core/termination.h"
#include "platform_seam/command_entry.h"
#include "results/results_lines.h"
#include "results/results_text.h"
#include "sweep/sweep_records.h"
#include "unit/sweep_command/command_testing.h"

namespace results {
namespace {

using core::ErrorNumber;
using core::FatalError;
using core::Site;
using results::MediaOutcome;

// Every write it was asked for, answered as told.
struct RecordingChannel final : results::MediaChannel {
    std::vector<std::string> writes;
    bool closed = false;
    MediaOutcome answer = MediaOutcome::done();
    bool terminateInWrite = false;

    MediaOutcome write(std::string_view bytes) override {
        writes.emplace_back(bytes);
        if (terminateInWrite) throw core::TerminationRequested{130};
        return answer;
    }
    MediaOutcome close() noexcept override {
        closed = true;
        return MediaOutcome::done();
    }
};

// The line of M = -2, N = 1, IF = 100, LO = 1000, RF = 800: 29 bytes.
const sweep::SweepState aHit{-2, 1, 100, 1000, 800};

template <class Sink>
void writeSearch(Sink& sink, int hits) {
    results::writeHeadLines(sink);
    for (int i = 0; i < hits; ++i) results::writeHitLine(sink, aHit);
}

std::string expectedBytes(int hits) {
    results::ResultsText text;
    writeSearch(text, hits);
    return text.bytes();
}

TEST(WholeLineOutput, HandsOverRunsOfWholeLinesOfAtMostTheSizeGiven) {
    const struct {
        std::size_t mostBytes;
        std::vector<std::size_t> writeSizes;  // head lines of 23 and 3 bytes, then hits of 29
    } cases[] = {
        {4096, {26 + 5 * 29}},
        {59, {55, 58, 58}},
        {55, {55, 29, 29, 29, 29}},
        {54, {26, 29, 29, 29, 29, 29}},
        {10, {23, 3, 29, 29, 29, 29, 29}},  // a line longer than the size goes alone
    };
    for (const auto& c : cases) {
        RecordingChannel channel;
        WholeLineOutput lines(channel, c.mostBytes);
        writeSearch(lines, 5);
        lines.close(Site::resultsClose);
        std::string all;
        std::vector<std::size_t> sizes;
        for (const std::string& write : channel.writes) {
            all += write;
            sizes.push_back(write.size());
            EXPECT_EQ(write.substr(write.size() - 2), "\r\n") << c.mostBytes;
        }
        EXPECT_EQ(sizes, c.writeSizes) << c.mostBytes;
        EXPECT_EQ(all, expectedBytes(5)) << c.mostBytes;
        EXPECT_TRUE(channel.closed);
    }
}

// A reply's or a table's lines, each ended by LF, by the same rule; a last line without its LF
// is a line too.
TEST(WholeLineOutput, TakesLinesEndedByLineFeedsOneByOne) {
    RecordingChannel channel;
    WholeLineOutput lines(channel, 5);
    lines.writeLines("a\nbb\nccc\n");
    lines.writeLines("dddddd\ne");
    lines.close(Site::resultsClose);
    EXPECT_EQ(channel.writes, (std::vector<std::string>{"a\nbb\n", "ccc\n", "dddddd\n", "e"}));
}

// Hits' lines handed in as runs (as the sweep's workers make them) go out in the same writes as
// the same lines ended one by one, whatever the size of the runs and of the hand-overs: lines of
// 29 bytes and a longer one of 72, runs of 1 to 7 lines.
TEST(WholeLineOutput, TakesRunsOfLinesAsItTakesTheLinesOneByOne) {
    const sweep::SweepState longHit{-2.5f, 1, 100.1f, 1000.3f, 800.7f};
    std::vector<sweep::SweepState> hits(23, aHit);
    hits[9] = longHit;
    std::vector<std::string> hitLines;
    for (const sweep::SweepState& hit : hits) {
        results::ResultsText line;
        results::writeHitLine(line, hit);
        hitLines.push_back(line.bytes());
    }
    ASSERT_EQ(hitLines[9].size(), 72u);
    for (const std::size_t mostBytes : {1, 28, 29, 30, 57, 58, 59, 72, 100, 4096}) {
        RecordingChannel oneByOne;
        WholeLineOutput single(oneByOne, mostBytes);
        for (const sweep::SweepState& hit : hits) results::writeHitLine(single, hit);
        single.close(Site::resultsClose);
        for (const std::size_t runLength : {2, 3, 7}) {
            RecordingChannel inRuns;
            WholeLineOutput runs(inRuns, mostBytes);
            for (std::size_t i = 0; i < hitLines.size(); i += runLength) {
                std::string run;
                for (std::size_t k = i; k < std::min(hitLines.size(), i + runLength); ++k) {
                    run += hitLines[k];
                }
                runs.writeLines(run);
            }
            runs.close(Site::resultsClose);
            EXPECT_EQ(inRuns.writes, oneByOne.writes) << mostBytes << ", runs of " << runLength;
        }
    }
}

// As a termination on its way to the entry point leaves it: what it gathered goes out, whole
// lines only, and the channel is closed; a second termination in that write goes no further.
TEST(WholeLineOutput, LeftUnclosedHandsOverItsWholeLinesAndCloses) {
    for (const bool terminateInWrite : {false, true}) {
        RecordingChannel channel;
        {
            WholeLineOutput lines(channel, 4096);
            writeSearch(lines, 2);
            lines.writeText("\t", Site::hitSeparator1);
            channel.terminateInWrite = terminateInWrite;
        }
        ASSERT_EQ(channel.writes.size(), 1u) << terminateInWrite;
        EXPECT_EQ(channel.writes[0], expectedBytes(2)) << terminateInWrite;
        EXPECT_TRUE(channel.closed) << terminateInWrite;
    }
}

TEST(WholeLineOutput, HandsOverOnlyWholeLinesAndRunsItsHookBeforeEach) {
    RecordingChannel channel;
    int hooks = 0;
    WholeLineOutput lines(channel, 4096, [&] {
        EXPECT_EQ(hooks, int(channel.writes.size())) << "before the write";
        ++hooks;
    });
    lines.handOver();
    EXPECT_TRUE(channel.writes.empty()) << "nothing gathered, nothing handed over";
    results::writeHeadLines(lines);
    lines.writeText("\t", Site::hitSeparator1);
    lines.writeText("-2 ", Site::hitIfHarmonic);
    EXPECT_TRUE(lines.holdsLines());
    lines.handOver();
    ASSERT_EQ(channel.writes.size(), 1u);
    EXPECT_EQ(channel.writes[0], expectedBytes(0)) << "the part line stays behind";
    EXPECT_FALSE(lines.holdsLines());
    EXPECT_EQ(hooks, 1);
}

TEST(WholeLineOutput, AFailedHandOverIsItsErrorAndNothingFollowsIt) {
    RecordingChannel channel;
    channel.answer = MediaOutcome::of(MediaOutcome::Status::diskFull);
    WholeLineOutput lines(channel, 4096);
    writeSearch(lines, 1);
    try {
        lines.handOver();
        ADD_FAILURE() << "no failure";
    } catch (const FatalError& failure) {
        EXPECT_EQ(failure.errorNumber, ErrorNumber::diskFull);
        EXPECT_EQ(failure.site, Site::wholeLinesWrite);
    }
    channel.answer = MediaOutcome::done();
    results::writeHitLine(lines, aHit);
    lines.close(Site::resultsClose);
    EXPECT_EQ(channel.writes.size(), 1u) << "what the output took of it is not known";
    EXPECT_TRUE(channel.closed);
}

TEST(WholeLineOutput, AHandOverCutShortByATerminationIsNotMadeAgain) {
    RecordingChannel channel;
    channel.terminateInWrite = true;
    WholeLineOutput lines(channel, 4096);
    writeSearch(lines, 1);
    EXPECT_THROW(lines.handOver(), core::TerminationRequested);
    channel.terminateInWrite = false;
    lines.handOver();
    lines.closeQuietly();
    EXPECT_EQ(channel.writes.size(), 1u);
    EXPECT_TRUE(channel.closed);
}

TEST(WholeLineOutput, AFullDeviceIsErrorSixtyOne) {
    const auto fullDevice = testing_support::fullDevice();
    if (!fullDevice) GTEST_SKIP() << "no device that is always full";
    results::OpenedChannel full = platform::createOutputFile(*fullDevice);
    ASSERT_TRUE(full.outcome.ok());
    WholeLineOutput lines(*full.channel, 4096);
    writeSearch(lines, 3);
    try {
        lines.close(Site::resultsClose);
        ADD_FAILURE() << "no failure";
    } catch (const FatalError& failure) {
        EXPECT_EQ(failure.errorNumber, ErrorNumber::diskFull);
        EXPECT_EQ(failure.site, Site::wholeLinesWrite);
    }
}

}  // namespace
}  // namespace results
