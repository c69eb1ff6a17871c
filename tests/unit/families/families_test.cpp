// The family summary on files read through the reader, and the product labels.
#include "families/families.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "unit/families/chart_testing.h"

namespace families {
namespace {

// Feeds results text held in memory through the reader into a FamilySummary, then checks the
// families, extremes and texts it gathered. The helper puts the results head before the hit lines,
// because the reader is given a complete file, and starts from an empty summary on each call, so
// cases cannot affect one another. PackedText and productLabel work on plain texts and are called
// directly, without a reader.
FamilySummary summaryOf(const std::string& hitLines) {
    FamilySummary summary;
    testing::readInto(testing::resultsHead + hitLines, summary);
    return summary;
}

// Every text the reader takes comes back as it was, the longest and the shortest too; what no
// number text holds is refused rather than cut.
TEST(PackedText, KeepsEveryNumberTextAsWrittenAndRefusesOthers) {
    // The texts go up to 24 characters, the longest that fits. The last one is no number at all,
    // yet it is kept: what counts is the characters used and the length, not the grammar.
    for (const std::string_view text :
         {"", "0", "-0", ".5", "-1", "1.5", "999.9999389648438", "-1234567890123456.E+123",
          "1.000000000000000E-045", "123456789012345678901234", "+-Ee."}) {
        EXPECT_EQ(PackedText(text).text(), text);
    }
    EXPECT_EQ(PackedText().text(), "");
    // The first text is refused for its 25th character, the others for a character outside the
    // number set: a blank, an x, an escape byte.
    for (const std::string_view text : {"1234567890123456789012345", "1 ", "0x1", "\x1b"}) {
        EXPECT_THROW(PackedText{text}, std::length_error) << text;
    }
}

TEST(FamilySummary, OneFamilyPerPairInFirstOrderWithTheExtremesAsTheFileWritesThem) {
    const FamilySummary summary = summaryOf(testing::unorderedExtremes);
    ASSERT_EQ(summary.families().size(), 3u);
    // Index 1 because the pair N 1, M 1 first appears on the second hit line, after N 0, M 1.
    const Family& sum = summary.families()[1];
    EXPECT_EQ(sum.nText.text() + "," + sum.mText.text(), "1,1");
    EXPECT_EQ(sum.hits, 4u);
    EXPECT_EQ(sum.lo.lowText, "999.9999389648438");
    EXPECT_EQ(sum.lo.highText, "1000.100036621094");
    EXPECT_EQ(sum.intermediate.lowText, "99.5");
    EXPECT_EQ(sum.intermediate.highText, "100.5");
    // The extremes of the columns come from different hits: the lowest RF belongs to the hit with
    // the highest LO, since its IF is just 99.5. Each column therefore has to be tracked by
    // itself.
    EXPECT_EQ(sum.rf.lowText, "1099.600036621094");
    EXPECT_EQ(sum.rf.highText, "1100.499938964844");
    EXPECT_EQ(summary.families()[2].mText, "-1");
    EXPECT_EQ(summary.families()[2].intermediate.lowText, ".5");
    EXPECT_EQ(summary.hitCount(), 8u);
    EXPECT_EQ(summary.indexOf(2, -1), 2);
    // The arguments are N, then M. Swapped, they name a pair that no hit has, and -1 reports that.
    EXPECT_EQ(summary.indexOf(-1, 2), -1);
}

// -0 and 0 are equal values with different texts: each extreme keeps the text of the first hit
// in the file that has it, which --file-digits shows.
TEST(FamilySummary, OfEqualExtremesTheFirstInTheFileGivesTheText) {
    const struct {
        const char* name;
        std::string lines;
        const char* low;
        const char* high;
    } cases[] = {
        {"-0 first",
         testing::hitLine("0", "0", "1", "-0", "-0") + testing::hitLine("0", "0", "1", "0", "0"),
         "-0", "-0"},
        {"0 first",
         testing::hitLine("0", "0", "1", "0", "0") + testing::hitLine("0", "0", "1", "-0", "-0"),
         "0", "0"},
        {"-0 first, then below and above it",
         testing::hitLine("0", "0", "1", "-0", "-0") + testing::hitLine("0", "0", "1", "0", "0") +
             testing::hitLine("0", "0", "1", "-1", "-1") +
             testing::hitLine("0", "0", "1", "1", "1"),
         "-1", "1"},
        {"the same value twice after a lower one",
         testing::hitLine("0", "0", "1", "-1", "-1") + testing::hitLine("0", "0", "1", "-0", "-0") +
             testing::hitLine("0", "0", "1", "0", "0"),
         "-1", "-0"},
    };
    // -0 and 0 compare equal, so an extreme may be replaced just by a strictly lower or higher
    // value. With -1, -0, 0 the high moves from -1 to -0 and stays there when 0 arrives.
    for (const auto& c : cases) {
        const FamilySummary summary = summaryOf(c.lines);
        ASSERT_EQ(summary.families().size(), 1u) << c.name;
        const Family& family = summary.families()[0];
        EXPECT_EQ(family.lo.lowText, c.low) << c.name;
        EXPECT_EQ(family.lo.highText, c.high) << c.name;
        EXPECT_EQ(family.rf.lowText, c.low) << c.name;
        EXPECT_EQ(family.rf.highText, c.high) << c.name;
    }
}

TEST(ProductLabel, NamesTheProductWithTheSignsBetweenTheTerms) {
    // A zero term is left out unless both are zero. A negative second factor turns the joining
    // plus into a minus, so 2 and -1 give 2·LO − 1·IF, while a leading negative term keeps its
    // sign attached. A bare .5 gains its zero.
    const struct {
        const char* n;
        const char* m;
        const char* label;
    } cases[] = {
        {"1", "2", "1·LO + 2·IF"},    {"2", "-1", "2·LO − 1·IF"}, {"1", "0", "1·LO"},
        {"-1", "3", "−1·LO + 3·IF"},  {"0", "2", "2·IF"},         {"0", "-2", "−2·IF"},
        {"-3", "-1", "−3·LO − 1·IF"}, {"0", "0", "0·LO + 0·IF"},  {".5", "-1.5", "0.5·LO − 1.5·IF"},
        {"-.5", "0", "−0.5·LO"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(productLabel(c.n, c.m), c.label) << c.n << ", " << c.m;
    }
}

}  // namespace
}  // namespace families
