// The family summary and its table on files read through the reader, and the product labels.
#include "chart/families.h"

#include <gtest/gtest.h>

#include <string>

#include "results_files.h"

namespace chart {
namespace {

FamilySummary summaryOf(const std::string& hitLines) {
    FamilySummary summary;
    ResultsReader reader(summary);
    reader.feed(testing_support::resultsHead() + hitLines);
    reader.finish();
    return summary;
}

TEST(FamilySummary, OneLinePerFamilyInFirstOrderWithTheExtremesAsTheFileWritesThem) {
    // Extremes come in any order; 1000.099975585938 and 1000.1000366210938's texts differ in
    // the last digit only, and the values of 999.9999389648438 and 1000 are one unit apart.
    const FamilySummary summary = summaryOf(
        "\t 1 \t 0 \t 100 \t 900 \t 100 \r\n"
        "\t 1 \t 1 \t 100 \t 1000.099975585938 \t 1100.099975585938 \r\n"
        "\t 1 \t 1 \t 100.5 \t 999.9999389648438 \t 1100.499938964844 \r\n"
        "\t 1 \t 0 \t 200 \t 900 \t 200 \r\n"
        "\t 1 \t 1 \t 99.5 \t 1000.100036621094 \t 1099.600036621094 \r\n"
        "\t 1 \t 1 \t 100 \t 1000 \t 1100 \r\n"
        "\t-1 \t 2 \t .5 \t 1000 \t 1999.5 \r\n"
        "\t 1 \t 0 \t 150 \t 900 \t 150 \r\n");
    EXPECT_EQ(familyTable(summary.families()),
              "N\tM\thits\tLO from\tLO to\tIF from\tIF to\tRF from\tRF to\n"
              "0\t1\t3\t900\t900\t100\t200\t100\t200\n"
              "1\t1\t4\t999.9999389648438\t1000.100036621094\t99.5\t100.5\t1099.600036621094\t"
              "1100.499938964844\n"
              "2\t-1\t1\t1000\t1000\t.5\t.5\t1999.5\t1999.5\n");
    EXPECT_EQ(summary.hitCount(), 8u);
    EXPECT_EQ(summary.indexOf(2, -1), 2);
    EXPECT_EQ(summary.indexOf(-1, 2), -1);
}

TEST(FamilySummary, ATableOfAFileWithoutHitsIsItsHeader) {
    EXPECT_EQ(familyTable(summaryOf("").families()),
              "N\tM\thits\tLO from\tLO to\tIF from\tIF to\tRF from\tRF to\n");
}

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
}  // namespace chart
