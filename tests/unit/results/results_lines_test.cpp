// The results file's lines: their bytes, pinned here once for every test that compares files;
// each piece handed on with its own site; and the chart's reader taking back what is written.
#include "results/results_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "families/results_reader.h"
#include "number_text/number_text.h"
#include "results/results_text.h"

namespace results {
namespace {

using core::Single;
using core::Site;

// Any record with the sweep state's fields is a hit to the writer.
struct Hit {
    Single ifHarmonic, loHarmonic, ifFrequency, loFrequency, rfFrequency;
};

// Every request the writer makes, in order: a piece with its site, or a line end (no text).
struct RecordingSink {
    std::vector<std::pair<std::optional<std::string>, Site>> requests;
    void writeText(std::string_view text, Site site) {
        requests.emplace_back(std::string(text), site);
    }
    void endLine(Site site) { requests.emplace_back(std::nullopt, site); }
};

TEST(ResultsLines, TheBytesOfTheHeadLinesAndOfAHitLine) {
    ResultsText text;
    writeHeadLines(text);
    EXPECT_EQ(text.bytes(), "\tM(IF)\tN(LO)\tIF\tLO\tRF\r\n\t\r\n");
    EXPECT_EQ(text.bytes().size(), 26u);
    writeHitLine(text, Hit{-2, 1, 100, 1000, 800});
    writeHitLine(text, Hit{1, 1, 10.1f, 1000.1f, 10.1f + 1000.1f});
    EXPECT_EQ(text.bytes().substr(26),
              "\t-2 \t 1 \t 100 \t 1000 \t 800 \r\n"
              "\t 1 \t 1 \t 10.10000038146973 \t 1000.099975585938 \t 1010.199951171875 \r\n");
}

TEST(ResultsLines, EveryPieceIsItsOwnRequestWithItsOwnSite) {
    RecordingSink sink;
    writeHeadLines(sink);
    writeHitLine(sink, Hit{-2, 1, 100, 1000, 800});
    using Request = std::pair<std::optional<std::string>, Site>;
    const std::vector<Request> expected = {
        {"\t", Site::headingSeparator1},      {"M(IF)", Site::headingMIf},
        {"\t", Site::headingSeparator2},      {"N(LO)", Site::headingNLo},
        {"\t", Site::headingSeparator3},      {"IF", Site::headingIf},
        {"\t", Site::headingSeparator4},      {"LO", Site::headingLo},
        {"\t", Site::headingSeparator5},      {"RF", Site::headingRf},
        {std::nullopt, Site::headingLineEnd}, {"\t", Site::blankLineSeparator},
        {std::nullopt, Site::blankLineEnd},   {"\t", Site::hitSeparator1},
        {"-2 ", Site::hitIfHarmonic},         {"\t", Site::hitSeparator2},
        {" 1 ", Site::hitLoHarmonic},         {"\t", Site::hitSeparator3},
        {" 100 ", Site::hitIfFrequency},      {"\t", Site::hitSeparator4},
        {" 1000 ", Site::hitLoFrequency},     {"\t", Site::hitSeparator5},
        {" 800 ", Site::hitRfFrequency},      {std::nullopt, Site::hitLineEnd},
    };
    EXPECT_EQ(sink.requests, expected);
}

// A value without a number text ends the run at its own field's site, before its piece.
TEST(ResultsLines, AValueWithoutANumberTextIsAnOverflowAtItsField) {
    const Single infinity = std::numeric_limits<Single>::infinity();
    RecordingSink sink;
    try {
        writeHitLine(sink, Hit{1, 2, 3, infinity, 5});
        ADD_FAILURE() << "the line was written";
    } catch (const core::FatalError& failure) {
        EXPECT_EQ(failure.errorNumber, core::ErrorNumber::overflow);
        EXPECT_EQ(failure.site, Site::hitLoFrequency);
    }
    ASSERT_EQ(sink.requests.size(), 7u) << "three fields and the fourth separator";
    EXPECT_EQ(sink.requests.back().second, Site::hitSeparator4);
}

// The listing passes its column separator on; the separator of the format is the default.
TEST(ResultsLines, TheSeparatorGivenStandsBeforeEveryField) {
    ResultsText text;
    writeHitLine(text, Hit{0, 0, 0, 0, 0}, "|");
    EXPECT_EQ(text.bytes(), "| 0 | 0 | 0 | 0 | 0 \r\n");
}

// The chart's reader takes back every number text the writer writes, in its column.
TEST(ResultsLines, TheChartsReaderTakesBackWhatIsWritten) {
    struct Collected : families::HitSink {
        std::vector<std::vector<std::string>> texts;
        void take(const families::Hit& hit) override {
            auto& row = texts.emplace_back();
            for (const core::ResultsColumn& column : core::resultsColumns) {
                row.emplace_back(core::fieldOf(hit, column.field).text);
            }
        }
    } collected;
    const Hit hits[] = {{-2, 1, 100, 1000, 800}, {-0.5f, 16777216, 1e-30f, 3.4e38f, -7.25f}};
    ResultsText text;
    writeHeadLines(text);
    for (const Hit& hit : hits) writeHitLine(text, hit);
    families::ResultsReader reader(collected);
    reader.feed(text.bytes());
    EXPECT_EQ(reader.finish(), std::nullopt);
    std::vector<std::vector<std::string>> expected;
    for (const Hit& hit : hits) {
        auto& row = expected.emplace_back();
        for (const core::ResultsColumn& column : core::resultsColumns) {
            // The text without the blank of the sign position and the trailing blank.
            const auto number = number_text::formatNumber(core::fieldOf(hit, column.field));
            std::string_view written = number->view();
            written.remove_suffix(1);
            if (written.starts_with(' ')) written.remove_prefix(1);
            row.emplace_back(written);
        }
    }
    EXPECT_EQ(collected.texts, expected);
    EXPECT_EQ(expected[0], (std::vector<std::string>{"-2", "1", "100", "1000", "800"}));
}

}  // namespace
}  // namespace results
