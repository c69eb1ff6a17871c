// The family table and the CSV on small files: today's columns with the file's texts or the
// shortest, then order, nearest and where, and level; every hit of the kept families as CSV.
#include "families/table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "families/csv.h"
#include "unit/families/chart_testing.h"

namespace families {
namespace {

using testing::Analysed;
using testing::hitLine;

// Held without a line end, so that the table with levels can be expected as this text plus a
// further column.
const std::string header =
    "N\tM\thits\tLO from\tLO to\tIF from\tIF to\tRF from\tRF to\torder\tnearest\tat LO\tat IF";

TEST(FamilyTable, OneLinePerFamilyInFirstOrderWithTheExtremesAsTheFileWritesThem) {
    const std::string file = testing::resultsHead + testing::unorderedExtremes;
    const Analysed analysed(file, {1, 1}, {});
    // Digits::file repeats the texts as they stand in the file, so .5 keeps its missing zero.
    EXPECT_EQ(familyTable(*analysed.analysis, Digits::file),
              header +
                  "\n"
                  "0\t1\t3\t900\t900\t100\t200\t100\t200\t1\t\t\t\n"
                  "1\t1\t4\t999.9999389648438\t1000.100036621094\t99.5\t100.5\t"
                  "1099.600036621094\t1100.499938964844\t2\t\t\t\n"
                  "2\t-1\t1\t1000\t1000\t.5\t.5\t1999.5\t1999.5\t3\t\t\t\n");
    // The shortest texts are those of Singles: 999.9999389648438 becomes 999.99994, .5 becomes
    // 0.5, and 1100.499938964844 becomes 1100.5, the Single nearest to it.
    EXPECT_EQ(familyTable(*analysed.analysis, Digits::shortest),
              header +
                  "\n"
                  "0\t1\t3\t900\t900\t100\t200\t100\t200\t1\t\t\t\n"
                  "1\t1\t4\t999.99994\t1000.10004\t99.5\t100.5\t1099.6001\t1100.5\t2\t\t\t\n"
                  "2\t-1\t1\t1000\t1000\t0.5\t0.5\t1999.5\t1999.5\t3\t\t\t\n");
}

TEST(FamilyTable, ATableOfAFileWithoutHitsIsItsHeader) {
    const Analysed analysed(testing::resultsHead, {1, 1}, {});
    EXPECT_EQ(familyTable(*analysed.analysis, Digits::shortest), header + "\n");
}

// 1·LO comes within 0.10003662 MHz of the wanted (its RF 1000.1 against 1000.2 at LO
// 1000.1, IF .1); 2·LO − 1·IF never shares a tuning state with it.
const std::string nearFile =
    testing::resultsHead +
    hitLine("1", "0", ".1000000014901161", "1000.099975585938", "1000.099975585938") +
    hitLine("1", "1", ".1000000014901161", "1000.099975585938", "1000.200012207031") +
    hitLine("2", "-1", "1000", "1000", "1000");

// The wanted family is 1, 1, so its own nearest columns stay empty, as do those of 2, -1, which
// has no hit at the same LO and IF. For 1, 0 the distance is 1000.200012207031 less
// 1000.099975585938, written without a sign.
TEST(FamilyTable, AddsTheOrderTheNearestApproachWithItsTuningStateAndTheLevel) {
    LevelTable levels;
    levels.set(1, 0, -25);
    // A level of 0 must be written as 0, not left empty like a level that is not known.
    levels.set(1, 1, 0);
    const Analysed plain(nearFile, {1, 1}, {});
    EXPECT_EQ(familyTable(*plain.analysis, Digits::shortest),
              header +
                  "\n"
                  "1\t0\t1\t1000.1\t1000.1\t0.1\t0.1\t1000.1\t1000.1\t1\t0.10003662\t1000.1\t0.1\n"
                  "1\t1\t1\t1000.1\t1000.1\t0.1\t0.1\t1000.2\t1000.2\t2\t\t\t\n"
                  "2\t-1\t1\t1000\t1000\t1000\t1000\t1000\t1000\t3\t\t\t\n");
    // The 2 is the highest order kept: 2, -1 has order 2 + 1 = 3 and drops out of the table.
    const Analysed levelled(nearFile, {1, 1}, {2, &levels, {}});
    EXPECT_EQ(familyTable(*levelled.analysis, Digits::file),
              header +
                  "\tlevel\n"
                  "1\t0\t1\t1000.099975585938\t1000.099975585938\t.1000000014901161\t"
                  ".1000000014901161\t1000.099975585938\t1000.099975585938\t1\t"
                  "0.10003662109375\t1000.099975585938\t.1000000014901161\t-25\n"
                  "1\t1\t1\t1000.099975585938\t1000.099975585938\t.1000000014901161\t"
                  ".1000000014901161\t1000.200012207031\t1000.200012207031\t2\t\t\t\t0\n");
}

// Unlike the table's nearest distance, delta keeps its sign: the RF of 1, 0 lies below the wanted,
// so it is negative. Hits of the wanted family, and hits with no wanted hit at their tuning state,
// leave it empty.
TEST(CsvWriter, WritesEveryHitOfTheKeptFamiliesWithItsOrderLevelAndDistance) {
    LevelTable levels;
    // Set for 2, 1 but found for 2, -1 below: the level goes by the size of M, not its sign.
    levels.set(2, 1, -60);
    std::ostringstream plain, levelled, filtered;
    {
        // One survey serves all three outputs. It must have read the whole file before an analysis
        // is built on it.
        Survey survey({1, 1});
        testing::readInto(nearFile, survey);
        const auto csvOf = [&](std::ostream& out, const AnalysisOptions& options, Digits digits) {
            FamilyAnalysis analysis(survey, options);
            CsvWriter csv(out, analysis, digits);
            // The writer gets its hits from this second pass over the same text, which needs the
            // finished analysis to tell which families are kept and how far each hit lies from the
            // wanted.
            SecondReading second(analysis, {&csv});
            testing::readInto(nearFile, second);
        };
        csvOf(plain, {}, Digits::shortest);
        csvOf(levelled, {{}, &levels, {}}, Digits::file);
        csvOf(filtered, {1, nullptr, {}}, Digits::shortest);
    }
    EXPECT_EQ(plain.str(),
              "N,M,order,LO,IF,RF,delta\n"
              "1,0,1,1000.1,0.1,1000.1,-0.10003662\n"
              "1,1,2,1000.1,0.1,1000.2,\n"
              "2,-1,3,1000,1000,1000,\n");
    // The level column comes before delta, so a hit with neither ends in two commas.
    EXPECT_EQ(levelled.str(),
              "N,M,order,LO,IF,RF,level,delta\n"
              "1,0,1,1000.099975585938,.1000000014901161,1000.099975585938,,-0.10003662109375\n"
              "1,1,2,1000.099975585938,.1000000014901161,1000.200012207031,,\n"
              "2,-1,3,1000,1000,1000,-60,\n");
    // With a highest order of 1 the family 2, -1 is gone, but 1, 1 stays despite its order of 2,
    // because it is the wanted one.
    EXPECT_EQ(filtered.str(),
              "N,M,order,LO,IF,RF,delta\n"
              "1,0,1,1000.1,0.1,1000.1,-0.10003662\n"
              "1,1,2,1000.1,0.1,1000.2,\n");
}

}  // namespace
}  // namespace families
