// The picture of a planner's answer: the zones' exact texts and closing spurs as the zones'
// table gives them, rounded inward where nine decimals do not hold an edge, every spur with its
// regions inside the plane and in its own band's panel.
#include "plan_chart/answer_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <variant>
#include <vector>

#include "plan/zones.h"
#include "plan_chart/plan_svg.h"
#include "unit/plan/plan_testing.h"

namespace plan_chart {
namespace {

using plan_testing::exact;

// Runs the whole path from plan to answer to picture and checks values that can be worked out by
// hand. With a low-side LO at c − IF, spur n,m lands at n·c + (m − n)·IF, and a zone ends where
// such a spur enters the RF band for some centre c.
TEST(AnswerPicture, TheTwoPointFourGigahertzPlansZoneFromItsExactEdges) {
    const plan::Plan plan = plan_testing::plan24();
    const plan::PlanAnswer answer = plan::answerOf(plan);
    const PlanPicture picture = pictureOf(plan, answer, "plan24.toml", exact("100"));
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the title stays free.
    EXPECT_EQ(picture.title.rfind("plan24.toml: up-conversion, RF 2400 to 2483.5 MHz low side", 0),
              0u)
        << picture.title;
    bool found = false;
    for (const PlanZonePicture& zone : picture.zones) {
        // The lower edge is the band's width: 1,0 at c − IF is in band at c = 2483.5 until IF
        // passes 83.5, and 1,2 at c + IF leaves at the same IF from c = 2400. The upper edge comes
        // from 2,-3 at 2c − 5·IF, which at c = 2400 falls to 2483.5 when IF = 2316.5 / 5 = 463.3.
        if (zone.fromText != "83.5") continue;
        found = true;
        EXPECT_EQ(zone.toText, "463.3");
        EXPECT_EQ(zone.closedBelow, "1,0 1,2");
        EXPECT_EQ(zone.closedAbove, "2,-3");
        EXPECT_DOUBLE_EQ(zone.from, 83.5);
        EXPECT_DOUBLE_EQ(zone.to, 463.3);
    }
    EXPECT_TRUE(found);
    ASSERT_EQ(picture.bands.size(), 1u);
    const PlanBandPicture& band = picture.bands.front();
    // With a single band, every spur of the answer belongs to this panel, so the counts must
    // agree.
    EXPECT_EQ(band.spurs.size(), answer.spurs.size());
    EXPECT_DOUBLE_EQ(band.passbandLow, 2400);
    EXPECT_DOUBLE_EQ(band.passbandHigh, 2483.5);
    ASSERT_TRUE(picture.slice);
    EXPECT_DOUBLE_EQ(*picture.slice, 100);
    for (const PlanSpurPicture& spur : band.spurs) {
        EXPECT_FALSE(spur.regions.empty()) << spur.n << "," << spur.m;
        EXPECT_EQ(spur.level, 0) << "no spur table: every spur 0 dBc";
        for (const auto& region : spur.regions) {
            for (const PlanePoint& p : region) {
                // The bounds are inclusive because a region may touch the edge of the plane.
                EXPECT_TRUE(p.intermediate >= 50 && p.intermediate <= 500 && p.centre >= 2400 &&
                            p.centre <= 2483.5)
                    << spur.n << "," << spur.m << " at " << p.intermediate << ", " << p.centre;
            }
        }
    }
    // The LO leakage's frequency, c − IF, as the page draws it.
    const auto leakage =
        std::find_if(band.spurs.begin(), band.spurs.end(),
                     [](const PlanSpurPicture& s) { return s.n == 1 && s.m == 0; });
    // Stops the test here if the spur is absent, since the lines below dereference the iterator.
    ASSERT_NE(leakage, band.spurs.end());
    EXPECT_EQ(leakage->name, "LO leakage");
    // Coefficients of c, IF and the constant: at c = 2450 and IF = 100 the line gives 2350.
    EXPECT_EQ(leakage->frequency.centre, 1);
    EXPECT_EQ(leakage->frequency.intermediate, -1);
    EXPECT_EQ(leakage->frequency.constant, 0);
}

// Order 7 gives edges that are sevenths and thirds: each text lies inside its zone.
TEST(AnswerPicture, RoundsAnEdgeThatNineDecimalsDoNotHoldInward) {
    // Harmonics up to 7 allow divisors such as the 7 of 2,-5 at 2c − 7·IF: 2316.5 / 7 =
    // 330.928571428… has no finite decimal.
    const plan::Plan plan = plan_testing::planOf(plan::Conversion::up, plan::Injection::low, "2400",
                                                 "2483.5", "50", "500", 7, 7);
    const plan::PlanAnswer answer = plan::answerOf(plan);
    const PlanPicture picture = pictureOf(plan, answer, "plan.toml", std::nullopt);
    std::vector<plan::Zone> shown;
    // The picture holds only the shown zones, in the answer's order, so the same index pairs both
    // lists below.
    std::copy_if(answer.zones.begin(), answer.zones.end(), std::back_inserter(shown),
                 plan::isShown);
    ASSERT_EQ(picture.zones.size(), shown.size());
    int rounded = 0;
    for (std::size_t z = 0; z < shown.size(); ++z) {
        const plan::Exact from = exact(picture.zones[z].fromText);
        const plan::Exact to = exact(picture.zones[z].toText);
        // Inward means the lower text may only go up and the upper text only down; parsing the
        // texts back to exact values keeps floating point out of the comparison.
        EXPECT_GE(from, shown[z].from) << picture.zones[z].fromText;
        EXPECT_LE(to, shown[z].to) << picture.zones[z].toText;
        EXPECT_LE(picture.zones[z].from, picture.zones[z].to);
        // Each comparison adds 0 or 1, so a zone counts up to two rounded edges.
        rounded += (from != shown[z].from) + (to != shown[z].to);
    }
    // Without a rounded edge the loop would pass on equality alone and prove nothing about
    // rounding.
    EXPECT_GT(rounded, 0) << "no edge of this plan needs rounding; choose another";
}

TEST(AnswerPicture, GivesEachBandOfAPlanItsOwnSpurs) {
    plan::Plan plan = plan_testing::planOf(plan::Conversion::up, plan::Injection::low, "2400",
                                           "2483.5", "50", "500", 3, 3);
    // Copying the first band keeps its remaining settings; only the name, range and injection
    // differ.
    plan::Band second = plan.bands.front();
    second.name = "5g";
    second.from = exact("5725");
    second.to = exact("5850");
    second.injection = plan::Injection::high;
    plan.bands.push_back(second);
    const plan::PlanAnswer answer = plan::answerOf(plan);
    const PlanPicture picture = pictureOf(plan, answer, "dual.toml", std::nullopt);
    ASSERT_EQ(picture.bands.size(), 2u);
    EXPECT_EQ(picture.bands[1].name, "5g");
    EXPECT_EQ(picture.bands[1].injection, "high");
    EXPECT_FALSE(picture.bands[1].spurs.empty());
    std::size_t spurs[2] = {0, 0};
    // A spur's band is its index in plan.bands, so the array needs one counter for each band of
    // the plan.
    for (const plan::Spur& spur : answer.spurs) ++spurs[spur.band];
    EXPECT_EQ(picture.bands[0].spurs.size(), spurs[0]);
    EXPECT_EQ(picture.bands[1].spurs.size(), spurs[1]);
    EXPECT_DOUBLE_EQ(picture.bands[1].centreFrom, 5725);
    EXPECT_DOUBLE_EQ(picture.bands[1].passbandHigh, 5850);
}

// A spur's level is the worst after the filter over its regions, whatever their order.
TEST(AnswerPicture, TakesASpursWorstLevelOverItsRegions) {
    const plan::Plan plan = plan_testing::plan24();
    // Gives the levels as -10.25, -30, -20 and then as -30, -10.25, -20, so taking merely the
    // first or the last region's level fails.
    for (const bool worstFirst : {true, false}) {
        plan::PlanAnswer answer;
        plan::Spur& spur = answer.spurs.emplace_back();
        spur.band = 0;
        spur.n = 2;
        spur.m = -3;
        // Higher than every region's level, so a picture that used the spur's own level instead of
        // the filtered ones would show -5 and fail.
        spur.level = exact("-5");
        for (const char* level : {"-30", "-10.25", "-20"}) {
            // This reference is good only until the next emplace_back, which may move the regions.
            plan::Region& region = spur.regions.emplace_back();
            region.worstAfter = exact(level);
            region.polygon = {{exact("60"), exact("2400")},
                              {exact("70"), exact("2400")},
                              {exact("70"), exact("2410")}};
        }
        if (worstFirst) std::swap(spur.regions[0], spur.regions[1]);
        const PlanPicture picture = pictureOf(plan, answer, "plan.toml", std::nullopt);
        ASSERT_EQ(picture.bands.front().spurs.size(), 1u);
        const PlanSpurPicture& drawn = picture.bands.front().spurs.front();
        // Worst means highest in dB, so -10.25 wins over -20 and -30; it is exact in binary, which
        // allows plain equality.
        EXPECT_EQ(drawn.level, -10.25) << worstFirst;
        ASSERT_EQ(drawn.regions.size(), 3u);
        // The last region's third corner, showing that vertices keep their order and that IF and
        // centre are not exchanged.
        EXPECT_EQ(drawn.regions[2][2].intermediate, 70);
        EXPECT_EQ(drawn.regions[2][2].centre, 2410);
    }
}

}  // namespace
}  // namespace plan_chart
