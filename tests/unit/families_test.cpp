// The family summary on files read through the reader, and the product labels.
#include "families/families.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/chart_testing.h"

namespace families {
namespace {

// Takes the hit lines alone and puts the head before them, since the reader refuses a file that
// does not begin with it.
FamilySummary summaryOf(const std::string& hitLines) {
    FamilySummary summary;
    testing::readInto(testing::resultsHead + hitLines, summary);
    return summary;
}

TEST(FamilySummary, OneFamilyPerPairInFirstOrderWithTheExtremesAsTheFileWritesThem) {
    const FamilySummary summary = summaryOf(testing::unorderedExtremes);
    // Guards the indexing by 1 and 2 below.
    ASSERT_EQ(summary.families().size(), 3u);
    const Family& sum = summary.families()[1];
    EXPECT_EQ(sum.nText + "," + sum.mText, "1,1");
    EXPECT_EQ(sum.hits, 4u);
    EXPECT_EQ(sum.lo.lowText, "999.9999389648438");
    EXPECT_EQ(sum.lo.highText, "1000.100036621094");
    EXPECT_EQ(sum.intermediate.lowText, "99.5");
    EXPECT_EQ(sum.intermediate.highText, "100.5");
    EXPECT_EQ(sum.rf.lowText, "1099.600036621094");
    EXPECT_EQ(sum.rf.highText, "1100.499938964844");
    EXPECT_EQ(summary.families()[2].mText, "-1");
    EXPECT_EQ(summary.families()[2].intermediate.lowText, ".5");
    EXPECT_EQ(summary.hitCount(), 8u);
    // indexOf takes N before M, so the same two numbers swapped are another pair, and one not held
    // gives -1.
    EXPECT_EQ(summary.indexOf(2, -1), 2);
    EXPECT_EQ(summary.indexOf(-1, 2), -1);
}

// A term whose harmonic is 0 is left out unless both are 0. The minus is the sign '−', not the
// hyphen of the input: without blanks before the first term, with a blank on each side between
// terms. A bare point gains its zero, so ".5", "-1.5" gives "0.5·LO − 1.5·IF".
TEST(ProductLabel, NamesTheProductWithTheSignsBetweenTheTerms) {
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
