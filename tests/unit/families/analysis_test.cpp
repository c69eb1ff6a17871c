// The analysis of the families on a small file worked out by hand: each family's nearest
// approach to the wanted product and where, the distance handed on with every hit, the order,
// the level, the filters that keep families and the order of strength.
#include "families/analysis.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

#include "families/number_style.h"
#include "families/readings.h"
#include "unit/families/chart_testing.h"

namespace families {
namespace {

using testing::Analysed;
using testing::hitLine;

// The wanted 1·LO + 1·IF is a hit at (LO 1000, IF 100), (1000, 110) and (1010, 100). The spur
// 1·LO comes first in the file, before the wanted's own hits; 11·IF lands exactly on the
// wanted; 2·LO − 9·IF comes nearer with its second hit; −1·LO + 21·IF shares no tuning state
// with the wanted.
const std::string handFile =
    testing::resultsHead + hitLine("1", "0", "100", "1000", "1000") +
    hitLine("1", "0", "110", "1000", "1000") + hitLine("1", "0", "100", "1010", "1010") +
    hitLine("0", "11", "100", "1000", "1100") + hitLine("1", "1", "100", "1000", "1100") +
    hitLine("1", "1", "110", "1000", "1110") + hitLine("1", "1", "100", "1010", "1110") +
    hitLine("2", "-9", "110", "1000", "1010") + hitLine("2", "-9", "100", "1010", "1120") +
    hitLine("-1", "21", "100", "990", "1110");

struct DistanceRecorder : AnalysedHitSink {
    std::vector<std::optional<double>> deltas;
    std::vector<int> families;
    void take(const AnalysedHit& hit) override {
        deltas.push_back(hit.delta);
        families.push_back(hit.family);
    }
};

TEST(FamilyAnalysis, FindsEachFamilysNearestApproachToTheWantedAndWhere) {
    DistanceRecorder recorder;
    const Analysed analysed(handFile, {1, 1}, {}, {&recorder});
    const FamilyAnalysis& analysis = *analysed.analysis;
    ASSERT_TRUE(analysis.matchesSurvey());
    const struct {
        double n, m;
        std::optional<double> distance;
        double lo, intermediate;
        double order;
        std::uint64_t sharedHits;  // at the tuning states where the wanted is a hit too
    } cases[] = {
        {1, 0, 100, 1000, 100, 1, 3},  // the first of two equal approaches
        {0, 11, 0, 1000, 100, 11, 1},  // co-channel: the worst case
        {1, 1, {}, 0, 0, 2, 0},        // the wanted itself
        {2, -9, 10, 1010, 100, 11, 2},
        {-1, 21, {}, 0, 0, 22, 0},  // never a hit where the wanted is
    };
    for (const auto& c : cases) {
        const int family = analysis.summary().indexOf(c.n, c.m);
        ASSERT_GE(family, 0) << c.n << ", " << c.m;
        const FamilyFacts& facts = analysis.facts()[family];
        EXPECT_EQ(facts.order, c.order) << c.n << ", " << c.m;
        EXPECT_TRUE(facts.kept);
        EXPECT_EQ(facts.sharedHits, c.sharedHits) << c.n << ", " << c.m;
        ASSERT_EQ(facts.nearest.has_value(), c.distance.has_value()) << c.n << ", " << c.m;
        if (!c.distance) continue;
        EXPECT_EQ(facts.nearest->distance, *c.distance) << c.n << ", " << c.m;
        EXPECT_EQ(facts.nearest->lo, c.lo) << c.n << ", " << c.m;
        EXPECT_EQ(facts.nearest->intermediate, c.intermediate) << c.n << ", " << c.m;
        EXPECT_EQ(facts.nearest->loText, shortestSingleText(c.lo));
    }
    EXPECT_EQ(analysis.wantedFamily(), analysis.summary().indexOf(1, 1));
    EXPECT_EQ(analysis.nearestFamily(), analysis.summary().indexOf(0, 11));

    // Every hit handed on in file order with RF minus the wanted's RF at its tuning state.
    const std::vector<std::optional<double>> deltas = {-100, -110, -100, 0,  {},
                                                       {},   {},   -100, 10, {}};
    EXPECT_EQ(recorder.deltas, deltas);
    EXPECT_EQ(recorder.families.front(), analysis.summary().indexOf(1, 0));
}

TEST(FamilyAnalysis, AnotherWantedProductIsMeasuredAgainstItsOwnHits) {
    // With 1·LO as the wanted, 1·LO + 1·IF is a spur at the three tuning states 1·LO shares.
    const Analysed analysed(handFile, {1, 0}, {});
    const FamilyAnalysis& analysis = *analysed.analysis;
    const FamilyFacts& sum = analysis.facts()[analysis.summary().indexOf(1, 1)];
    ASSERT_TRUE(sum.nearest);
    EXPECT_EQ(sum.nearest->distance, 100);
    EXPECT_FALSE(analysis.facts()[analysis.wantedFamily()].nearest);
    EXPECT_FALSE(analysis.facts()[analysis.summary().indexOf(-1, 21)].nearest);
}

TEST(FamilyAnalysis, AWantedProductWithoutHitsLeavesEveryNearestEmpty) {
    const Analysed analysed(handFile, {2, 1}, {});
    EXPECT_EQ(analysed.analysis->wantedFamily(), -1);
    for (const FamilyFacts& facts : analysed.analysis->facts()) EXPECT_FALSE(facts.nearest);
    EXPECT_FALSE(analysed.analysis->nearestFamily());
}

TEST(FamilyAnalysis, KeepsTheFamiliesTheFiltersAllowAndAlwaysTheWanted) {
    LevelTable levels;
    levels.set(1, 0, -20);
    levels.set(2, 9, -70);
    levels.set(1, 1, 0);
    const auto keptOf = [&](const AnalysisOptions& options) {
        const Analysed analysed(handFile, {1, 1}, options);
        std::string kept;
        for (std::size_t i = 0; i < analysed.analysis->facts().size(); ++i) {
            const Family& family = analysed.analysis->summary().families()[i];
            if (analysed.analysis->facts()[i].kept)
                kept += family.nText.text() + "," + family.mText.text() + " ";
        }
        return kept;
    };
    const struct {
        const char* name;
        AnalysisOptions options;
        const char* kept;
    } cases[] = {
        {"no filter", {}, "1,0 0,11 1,1 2,-9 -1,21 "},
        {"order at most 2", {2, nullptr, {}}, "1,0 1,1 "},
        {"order at most 11", {11, nullptr, {}}, "1,0 0,11 1,1 2,-9 "},
        {"order at most 0: the wanted alone", {0, nullptr, {}}, "1,1 "},
        // A family the table gives no level may be strong: it stays.
        {"at or above -30 dBc", {{}, &levels, -30}, "1,0 0,11 1,1 -1,21 "},
        {"at or above -20 dBc", {{}, &levels, -20}, "1,0 0,11 1,1 -1,21 "},
        {"at or above -10 dBc", {{}, &levels, -10}, "0,11 1,1 -1,21 "},
        {"both filters", {11, &levels, -30}, "1,0 0,11 1,1 "},
    };
    for (const auto& c : cases) EXPECT_EQ(keptOf(c.options), c.kept) << c.name;
}

TEST(FamilyAnalysis, RanksTheKeptSpursByLevelWhenGivenThenByOrderThenByFileOrder) {
    const auto rankOf = [&](const AnalysisOptions& options) {
        const Analysed analysed(handFile, {1, 1}, options);
        std::string ranked;
        for (const int i : analysed.analysis->keptByStrength()) {
            const Family& family = analysed.analysis->summary().families()[i];
            ranked += family.nText.text() + "," + family.mText.text() + " ";
            EXPECT_FALSE(analysed.analysis->facts()[i].wanted);
        }
        return ranked;
    };
    EXPECT_EQ(rankOf({}), "1,0 0,11 2,-9 -1,21 ");
    LevelTable levels;
    levels.set(2, 9, -10);
    levels.set(1, 0, -40);
    levels.set(1, 21, -5);
    EXPECT_EQ(rankOf({{}, &levels, {}}), "-1,21 2,-9 1,0 0,11 ");
}

// The wanted 1·LO + 1·IF at (LO 1000, IF 100), RF 1100; four spurs 10 MHz from it there, in
// this file order: one of order 6, two of order 3, one of order 4; and one farther off.
const std::string tiedFile =
    testing::resultsHead + hitLine("1", "1", "100", "1000", "1100") +
    hitLine("-1", "5", "100", "1000", "1110") + hitLine("0", "3", "100", "1000", "1090") +
    hitLine("2", "-1", "100", "1000", "1110") + hitLine("3", "-1", "100", "1000", "1090") +
    hitLine("1", "0", "100", "1000", "1000");

TEST(FamilyAnalysis, TheNearestOfEquallyNearSpursIsTheLowestOrderThenTheStrongestThenTheFirst) {
    const auto nearestOf = [](const AnalysisOptions& options) {
        const Analysed analysed(tiedFile, {1, 1}, options);
        const auto nearest = analysed.analysis->nearestFamily();
        if (!nearest) return std::string("none");
        const Family& family = analysed.analysis->summary().families()[*nearest];
        return family.nText.text() + "," + family.mText.text();
    };
    LevelTable levels;
    levels.set(2, 1, -30);
    levels.set(0, 3, -50);
    levels.set(1, 5, -10);
    levels.set(3, 1, -25);
    LevelTable oneLevel;
    oneLevel.set(2, 1, -90);
    LevelTable equalLevels;
    equalLevels.set(2, 1, -40);
    equalLevels.set(0, 3, -40);
    const struct {
        const char* name;
        AnalysisOptions options;
        const char* nearest;
    } cases[] = {
        {"no spur table: the first of the lowest order", {}, "0,3"},
        {"the stronger of the lowest order, though later", {{}, &levels, {}}, "2,-1"},
        {"a level before none, however weak", {{}, &oneLevel, {}}, "2,-1"},
        {"equal levels: the first", {{}, &equalLevels, {}}, "0,3"},
        {"order 3 below the filter: order 4 before the stronger order 6",
         {{}, &levels, -28},
         "3,-1"},
        {"only the order 6 one left that near", {{}, &levels, -20}, "-1,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(nearestOf(c.options), c.nearest) << c.name;
}

// A level reads back as it was set, the zeros and the infinities a difference of huge levels
// comes to as well; none until one is set.
TEST(OptionalLevel, HoldsEveryLevelAndNoneBeforeOne) {
    EXPECT_FALSE(OptionalLevel());
    for (const double level :
         {0.0, -0.0, -20.0, 35.5, 1e-300, -1.7e308, std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        OptionalLevel kept;
        kept = level;
        ASSERT_TRUE(kept) << level;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*kept), std::bit_cast<std::uint64_t>(level))
            << level;
    }
}

// An approach reads back whole, one of a sweep's hits without texts and a LO of -0 too, and the
// last one set stays; none until one is set.
TEST(OptionalApproach, HoldsTheLastApproachSetAndNoneBeforeOne) {
    OptionalApproach nearest;
    EXPECT_FALSE(nearest);
    EXPECT_FALSE(nearest.has_value());
    const Approach approaches[] = {
        {2.5, 1000, 100, PackedText("1000"), PackedText("100")},
        {0, -0.0, 0.5, PackedText("-0"), PackedText(".5")},
        {1e-7, 3, 1e300, PackedText("3"), PackedText("1.000000000000000E+300")},
        {0.25, 700, 150, PackedText(), PackedText()},
    };
    for (const Approach& approach : approaches) {
        nearest = approach;
        ASSERT_TRUE(nearest) << approach.lo;
        EXPECT_EQ(nearest->distance, approach.distance) << approach.lo;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(nearest->lo),
                  std::bit_cast<std::uint64_t>(approach.lo))
            << approach.lo;
        EXPECT_EQ((*nearest).intermediate, approach.intermediate) << approach.lo;
        EXPECT_EQ(nearest->loText, approach.loText.text()) << approach.lo;
        EXPECT_EQ(nearest->intermediateText, approach.intermediateText.text()) << approach.lo;
    }
}

// A data sheet's levels are relative to its own reference; the analysis gives them relative to
// the wanted's cell, so that the wanted is 0 and a spur below it negative.
TEST(FamilyAnalysis, LevelsAreRelativeToTheWantedsOwnCell) {
    LevelTable levels;
    levels.set(1, 1, 0);
    levels.set(2, 1, -62);
    levels.set(1, 0, -20);
    levels.set(0, 11, -70);
    const auto levelsOf = [&](Product wanted, const LevelTable& table) {
        const Analysed analysed(handFile, wanted, {{}, &table, {}});
        std::string shown;
        for (std::size_t i = 0; i < analysed.analysis->facts().size(); ++i) {
            const Family& family = analysed.analysis->summary().families()[i];
            const auto& level = analysed.analysis->facts()[i].level;
            shown += family.nText.text() + "," + family.mText.text() + "=" +
                     (level ? shortestDoubleText(*level) : "none") + " ";
        }
        return shown;
    };
    EXPECT_EQ(levelsOf({1, 1}, levels), "1,0=-20 0,11=-70 1,1=0 2,-9=none -1,21=none ");
    EXPECT_EQ(levelsOf({1, 0}, levels), "1,0=0 0,11=-50 1,1=20 2,-9=none -1,21=none ");
    // 2·LO + 1·IF has no hit in the file; its cell still sets the reference.
    EXPECT_EQ(levelsOf({2, 1}, levels), "1,0=42 0,11=-8 1,1=62 2,-9=none -1,21=none ");
    // A table without the wanted's cell gives the levels as it writes them.
    LevelTable noWanted;
    noWanted.set(1, 0, -20);
    EXPECT_EQ(levelsOf({1, 1}, noWanted), "1,0=-20 0,11=none 1,1=none 2,-9=none -1,21=none ");
    // The filter reads the relative level: with 1·LO the wanted, 0,11 at -50 is below -40.
    const Analysed filtered(handFile, {1, 0}, {{}, &levels, -40});
    EXPECT_FALSE(filtered.analysis->facts()[filtered.analysis->summary().indexOf(0, 11)].kept);
}

// The wanted's hits on 100 LO rows of 40 IF values, taken a column at a time so that the LO
// changes at every hit and the rows and their table grow while one is being filled; a spur's
// hit between them. Every tuning state gives its own RF, the first one taken there.
TEST(Survey, FindsTheWantedsRfAtEachTuningStateWhateverTheOrder) {
    Survey survey({1, 1});
    const auto take = [&](double n, double m, double intermediate, double lo, double rf) {
        survey.take(Hit{{m, {}}, {n, {}}, {intermediate, {}}, {lo, {}}, {rf, {}}});
    };
    for (int column = 0; column < 40; ++column) {
        for (int row = 0; row < 100; ++row) {
            take(1, 1, 0.5 * column, 1000 + row, 1000 + row + 0.5 * column);
            take(2, -1, 0.5 * column, 1000 + row, 7);
        }
    }
    take(1, 1, 0, 1000, 1);  // a second hit at a tuning state: the first stays
    for (int row = 0; row < 100; ++row) {
        for (int column = 0; column < 40; ++column) {
            const auto rf = survey.wantedRfAt(1000 + row, 0.5 * column);
            ASSERT_TRUE(rf.has_value()) << row << " " << column;
            EXPECT_EQ(*rf, 1000 + row + 0.5 * column) << row << " " << column;
        }
    }
    EXPECT_FALSE(survey.wantedRfAt(999, 0).has_value()) << "an LO of no row";
    EXPECT_FALSE(survey.wantedRfAt(1000, 20).has_value()) << "an IF of no hit";
    EXPECT_EQ(survey.distinctLoCount(), 100u);
    EXPECT_EQ(survey.distinctIfCount(), 40u);
}

TEST(FamilyAnalysis, ASecondReadingOfOtherHitsDoesNotMatchTheSurvey) {
    Survey survey({1, 1});
    testing::readInto(handFile, survey);
    for (const std::string& other :
         {std::string(testing::resultsHead), handFile + hitLine("1", "0", "120", "1000", "1000"),
          handFile + hitLine("5", "5", "100", "1000", "5500")}) {
        FamilyAnalysis analysis(survey, {});
        SecondReading second(analysis, {});
        testing::readInto(other, second);
        EXPECT_FALSE(analysis.matchesSurvey()) << other.size();
    }
    FamilyAnalysis same(survey, {});
    SecondReading second(same, {});
    testing::readInto(handFile, second);
    EXPECT_TRUE(same.matchesSurvey());
}

// The readings hand each second reading's hits to its own sinks, in order, and to no sink of an
// earlier one: none is kept once its reading is gone. A hit of no family the survey met reaches
// no sink.
TEST(FamilyReadings, ASecondReadingsSinksTakeItsHitsAndNoOthers) {
    FamilyReadings readings({1, 1}, {});
    testing::readInto(handFile, readings.survey());
    const FamilyAnalysis& analysis = readings.startAnalysis();
    DistanceRecorder first, second, both;
    {
        SecondReading reading = readings.secondReading({&first, &both});
        testing::readInto(handFile, reading);
    }
    EXPECT_TRUE(analysis.matchesSurvey());
    {
        SecondReading reading = readings.secondReading({&second, &both});
        testing::readInto(handFile + hitLine("5", "5", "100", "1000", "5500"), reading);
    }
    const std::size_t hits = analysis.summary().hitCount();
    EXPECT_EQ(first.families.size(), hits);
    EXPECT_EQ(second.families.size(), hits) << "the stray hit reaches no sink";
    EXPECT_EQ(both.families.size(), 2 * hits);
    EXPECT_EQ(first.families, second.families);
    EXPECT_FALSE(analysis.matchesSurvey()) << "a second pass and a stray hit";
}

}  // namespace
}  // namespace families
