// The planner on hand-worked plans: exact decimals in and out, the zones and their closing spurs,
// the classic names, levels, the filter and the limit, and the report at one IF.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "plan/exact.h"
#include "plan/rejection.h"
#include "plan/slice.h"
#include "plan/zones.h"
#include "unit/plan/plan_testing.h"

namespace {

using plan::Conversion;
using plan::Exact;
using plan::Injection;
using plan::Rounding;
using plan_testing::exact;
using plan_testing::planOf;

TEST(PlanDecimals, ReadAsWritten) {
    const struct {
        const char* text;
        Exact value;
    } cases[] = {
        {"2483.5", Exact(4967, 2)},
        {"-0.25", Exact(-1, 4)},
        {"+7", Exact(7)},
        {"1_000", Exact(1000)},
        {"1e3", Exact(1000)},
        {"2.5E-1", Exact(1, 4)},
        {"0.1", Exact(1, 10)},
        {"123456789012345", Exact(123456789012345)},
        {"0.000000000000000000000000000001",
         Exact(1) / Exact(boost::multiprecision::pow(boost::multiprecision::cpp_int(10), 30))},
    };
    for (const auto& c : cases) {
        const auto read = plan::decimalOf(c.text);
        ASSERT_TRUE(std::holds_alternative<Exact>(read)) << c.text;
        EXPECT_EQ(std::get<Exact>(read), c.value) << c.text;
    }
}

TEST(PlanDecimals, Refused) {
    for (const char* text : {"", "1.2.3", "abc", "1e", "0x10", "inf", "nan", "1234567890123456",
                             "1.00000000000000001", "1e31", "1e-31", ".5", "5."}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(plan::decimalOf(text))) << text;
    }
}

TEST(PlanDecimals, WrittenExactlyOrRoundedTheWayAsked) {
    const struct {
        Exact value;
        Rounding rounding;
        const char* text;
    } cases[] = {
        {Exact(167, 2), Rounding::down, "83.5"},
        {Exact(4633, 10), Rounding::up, "463.3"},
        {Exact(500), Rounding::down, "500"},
        {Exact(-3, 4), Rounding::nearest, "-0.75"},
        {Exact(1, 1000000000), Rounding::down, "0.000000001"},
        {Exact(899, 3), Rounding::down, "299.666666"},
        {Exact(899, 3), Rounding::up, "299.666667"},
        {Exact(899, 3), Rounding::nearest, "299.666667"},
        {Exact(-899, 3), Rounding::down, "-299.666667"},
        {Exact(1, 3000000000), Rounding::up, "0.000001"},
        {Exact(1, 3000000000), Rounding::down, "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(plan::decimalText(c.value, c.rounding), c.text);
}

TEST(PlanDecimals, DoublesReadAsTheirShortestDigits) {
    EXPECT_EQ(plan::exactOfDouble(-35.1), Exact(-351, 10));
    EXPECT_EQ(plan::exactOfDouble(0), Exact(0));
}

// The zones as spurplan prints them: from, to, closed below, closed above.
std::string zonesText(const plan::Plan& p) {
    const plan::PlanAnswer answer = plan::answerOf(p);
    std::string text;
    for (const plan::Zone& zone : answer.zones) {
        text += plan::decimalText(zone.from, Rounding::up) + " " +
                plan::decimalText(zone.to, Rounding::down) + " [" +
                plan::closingText(p, answer, zone.closedBelow) + "] [" +
                plan::closingText(p, answer, zone.closedAbove) + "]\n";
    }
    return text;
}

struct HandWorked {
    const char* name;
    plan::Plan plan;
    const char* zones;
};

plan::Plan withBandwidths(plan::Plan p, const char* rf, const char* intermediate) {
    p.bands[0].bandwidth = exact(rf);
    p.intermediateBandwidth = exact(intermediate);
    return p;
}

plan::Plan withHarmonics(plan::Plan p, int lo, int intermediate) {
    p.loHarmonics = lo;
    p.ifHarmonics = intermediate;
    return p;
}

TEST(PlanZones, HandWorkedPlans) {
    const HandWorked cases[] = {
        // The LO leakage c − IF leaves the band above IF 83.5 (its width), and LO + 2·IF = c + IF
        // with it; 2·LO − 3·IF = 2c − 5·IF enters it at (2·2400 − 2483.5)/5.
        {"the 2.4 GHz plan", plan_testing::plan24(), "83.5 463.3 [1,0 1,2] [2,-3]\n"},
        // 2·LO − IF = 2c − 3·IF is below the band's top 1101 at c = 1000 above IF 899/3, and
        // above its bottom at c = 1101 below 1202/3: both edges fractions, rounded inward.
        // 2·LO = 2c − 2·IF enters at (2000 − 1101)/2 = 449.5.
        {"fractional edges of 2,-1",
         planOf(Conversion::up, Injection::low, "1000", "1101", "250", "450", 2, 3),
         "250 299.666666 [] [2,-1]\n400.666667 449.5 [2,-1] [2,0]\n"},
        // The image c − 2·IF is in the band below IF 10, half its width.
        {"a down-converter's image",
         withHarmonics(planOf(Conversion::down, Injection::low, "900", "920", "5", "100", 2, 4), 2,
                       1),
         "10 100 [1,-1] []\n"},
        // The half-IF response c − IF/2 stays in the band up to IF 40, (2·LO − 2·f = −IF).
        {"a down-converter's half-IF",
         planOf(Conversion::down, Injection::low, "900", "920", "5", "100", 2, 4),
         "40 100 [-2,2] []\n"},
        // High side: LO = c + IF, the image c + 2·IF.
        {"a high-side down-converter's image",
         withHarmonics(planOf(Conversion::down, Injection::high, "900", "920", "5", "100", 2, 4), 2,
                       1),
         "10 100 [-1,1] []\n"},
        // Bandwidths: the passband 2390 to 2493.5 lets the leakage go at 93.5, and LO + 2·IF,
        // 4 MHz wide on either side (twice the IF's 4), at 97.5.
        {"bandwidths",
         withHarmonics(withBandwidths(planOf(Conversion::up, Injection::low, "2400", "2483.5", "50",
                                             "300", 1, 3),
                                      "20", "4"),
                       1, 2),
         "97.5 300 [1,2] []\n"},
    };
    for (const HandWorked& c : cases) {
        EXPECT_EQ(zonesText(c.plan), c.zones) << c.name;
    }
}

TEST(PlanZones, TheTwoPointFourGigahertzPlanFrom83Point5To463Point3) {
    const plan::PlanAnswer answer = plan::answerOf(plan_testing::plan24());
    const plan::Zone* found = nullptr;
    for (const plan::Zone& zone : answer.zones) {
        if (zone.from == Exact(167, 2)) found = &zone;
    }
    ASSERT_NE(found, nullptr) << zonesText(plan_testing::plan24());
    EXPECT_EQ(found->to, Exact(4633, 10));
    ASSERT_EQ(found->closedBelow.size(), 2u);
    EXPECT_EQ(answer.spurs[found->closedBelow[0]].n, 1);
    EXPECT_EQ(answer.spurs[found->closedBelow[0]].m, 0);
    EXPECT_EQ(answer.spurs[found->closedBelow[0]].name, plan::ClassicName::loLeakage);
    EXPECT_EQ(answer.spurs[found->closedBelow[1]].n, 1);
    EXPECT_EQ(answer.spurs[found->closedBelow[1]].m, 2);
    ASSERT_EQ(found->closedAbove.size(), 1u);
    EXPECT_EQ(answer.spurs[found->closedAbove[0]].n, 2);
    EXPECT_EQ(answer.spurs[found->closedAbove[0]].m, -3);
}

}  // namespace

namespace plan_more {

using namespace plan_testing;
using plan::Exact;
using plan::Rounding;

// Levels re-referenced to the wanted's cell 1,1 (-5): LO leakage -30 is -25, above the limit;
// LO + 2·IF -40 is -35 and 2·LO − 3·IF -35 is -30, at the limit, so neither counts.
TEST(PlanLevels, ReReferencedAndLimited) {
    plan::Plan p = plan24();
    p.bands[0].levels = plan::SpurTable{{{1, 1}, exact("-5")},
                                        {{1, 0}, exact("-30")},
                                        {{1, 2}, exact("-40")},
                                        {{2, 3}, exact("-35")}};
    p.bands[0].limit = exact("-30");
    const std::string zones = zonesText(p);
    EXPECT_EQ(zones.rfind("83.5 ", 0), 0u) << zones;
    EXPECT_NE(zones.find("[1,0] "), std::string::npos) << zones;
    EXPECT_EQ(zones.find("2,-3"), std::string::npos) << zones;
    EXPECT_EQ(zones.find("1,2"), std::string::npos) << zones;
}

// Unknown is not weak: a spur the table has no cell for is 0 dBc, above any limit below 0.
TEST(PlanLevels, AMissingCellIsZero) {
    plan::Plan p = plan24();
    p.bands[0].levels = plan::SpurTable{{{1, 1}, exact("0")}, {{1, 2}, exact("-90")}};
    p.bands[0].limit = exact("-60");
    EXPECT_EQ(zonesText(p), "83.5 463.3 [1,0] [2,-3]\n");
}

// The filter rejects under 30 dB from 2325 to 2558.5 (linear from 40 dB 100 MHz beyond the band
// edges): with a limit of -30 and every spur at 0 dBc, the leakage c − IF counts while above
// 2325, so up to IF 158.5, and c + IF while below 2558.5, to 158.5 as well.
TEST(PlanFilter, ReplacesTheBrickWall) {
    plan::Plan p = plan24();
    p.bands[0].filter =
        rejectionOf({{"2300", "40"}, {"2400", "0"}, {"2483.5", "0"}, {"2583.5", "40"}});
    p.bands[0].limit = exact("-30");
    const std::string zones = zonesText(p);
    EXPECT_EQ(zones.rfind("158.5 ", 0), 0u) << zones;
    EXPECT_NE(zones.find("[1,0 1,2]"), std::string::npos) << zones;
}

// A spur brought exactly to the limit by the filter does not count, as one on a band edge.
TEST(PlanFilter, AtTheLimitNothingCounts) {
    plan::Plan p = plan24();
    p.bands[0].filter = rejectionOf({{"2000", "30"}});
    p.bands[0].limit = exact("-30");
    EXPECT_EQ(zonesText(p), "50 500 [] []\n");
    p.bands[0].limit = exact("-30.000001");
    EXPECT_EQ(zonesText(p), "");
}

TEST(PlanFilter, RejectionBetweenAndBeyondItsPoints) {
    const plan::Rejection filter = rejectionOf({{"100", "10"}, {"200", "30"}, {"300", "20"}});
    EXPECT_EQ(plan::rejectionAt(filter, exact("50")), Exact(10));
    EXPECT_EQ(plan::rejectionAt(filter, exact("150")), Exact(20));
    EXPECT_EQ(plan::rejectionAt(filter, exact("250")), Exact(25));
    EXPECT_EQ(plan::rejectionAt(filter, exact("400")), Exact(20));
    EXPECT_EQ(plan::leastRejection(filter, exact("150"), exact("290")), Exact(20));
    EXPECT_EQ(plan::leastRejection(filter, exact("190"), exact("210")), Exact(28));
    const auto below = plan::frequenciesRejectingLess(filter, exact("25"));
    ASSERT_EQ(below.size(), 2u);
    EXPECT_FALSE(below[0].from);
    EXPECT_EQ(*below[0].to, Exact(175));
    EXPECT_EQ(*below[1].from, Exact(250));
    EXPECT_FALSE(below[1].to);
    EXPECT_TRUE(plan::frequenciesRejectingLess(filter, exact("10")).empty());
}

// The channel criterion, a channel 2 MHz wide: 2·LO − 3·IF = 2c − 5·IF comes within 1 MHz of c
// where 2399 < 5·IF < 2484.5, and so does the IF's fifth harmonic, as far from c the other way.
TEST(PlanChannel, TheSpurMeetsTheChannel) {
    plan::Plan p = plan24();
    p.criterion = plan::Criterion::channel;
    p.bands[0].bandwidth = exact("2");
    const std::string zones = zonesText(p);
    EXPECT_EQ(zones, "50 479.8 [] [0,5 2,-3]\n496.9 500 [0,5 2,-3] []\n");
}

// Every spur counts everywhere under a flat filter far below the limit's margin.
plan::Plan everythingCounts(plan::Conversion conversion, plan::Injection injection) {
    plan::Plan p = planOf(conversion, injection, "900", "920", "5", "100", 2, 4);
    p.bands[0].filter = rejectionOf({{"1", "0"}});
    p.bands[0].limit = exact("-10");
    return p;
}

TEST(PlanNames, TheClassics) {
    using plan::ClassicName;
    using plan::Conversion;
    using plan::Injection;
    const struct {
        Conversion conversion;
        Injection injection;
        int n, m;
        ClassicName name;
    } cases[] = {
        {Conversion::down, Injection::low, 1, -1, ClassicName::image},
        {Conversion::down, Injection::high, -1, 1, ClassicName::image},
        {Conversion::down, Injection::low, -2, 2, ClassicName::halfIntermediate},
        {Conversion::down, Injection::high, 2, -2, ClassicName::halfIntermediate},
        {Conversion::down, Injection::low, 0, 1, ClassicName::intermediateFeedThrough},
        {Conversion::down, Injection::low, 1, 0, ClassicName::none},
        {Conversion::down, Injection::low, 2, -1, ClassicName::none},
        {Conversion::up, Injection::low, 1, 0, ClassicName::loLeakage},
        {Conversion::up, Injection::low, 1, -1, ClassicName::image},
        {Conversion::up, Injection::high, 1, 1, ClassicName::image},
        {Conversion::up, Injection::low, 0, 2, ClassicName::intermediateFeedThrough},
        {Conversion::up, Injection::low, 2, 0, ClassicName::none},
        {Conversion::up, Injection::low, 1, 2, ClassicName::none},
    };
    for (const auto& c : cases) {
        const plan::PlanAnswer answer = plan::answerOf(everythingCounts(c.conversion, c.injection));
        const plan::Spur* found = nullptr;
        for (const plan::Spur& spur : answer.spurs) {
            if (spur.n == c.n && spur.m == c.m) found = &spur;
        }
        if (c.conversion == Conversion::down && c.m == 0) {
            EXPECT_EQ(found, nullptr) << "a response has an RF harmonic";
            continue;
        }
        ASSERT_NE(found, nullptr) << c.n << "," << c.m;
        EXPECT_EQ(found->name, c.name) << c.n << "," << c.m;
    }
}

// The wanted is no spur: neither sign of it, up; down, only its own sign.
TEST(PlanNames, TheWantedIsNoSpur) {
    for (const auto& [conversion, injection, n, m] :
         {std::tuple{plan::Conversion::up, plan::Injection::low, 1, 1},
          std::tuple{plan::Conversion::up, plan::Injection::low, -1, -1},
          std::tuple{plan::Conversion::up, plan::Injection::high, 1, -1},
          std::tuple{plan::Conversion::down, plan::Injection::low, -1, 1},
          std::tuple{plan::Conversion::down, plan::Injection::high, 1, -1}}) {
        for (const plan::Spur& spur :
             plan::answerOf(everythingCounts(conversion, injection)).spurs) {
            EXPECT_FALSE(spur.n == n && spur.m == m) << n << "," << m;
        }
    }
}

// At IF 70 the leakage c − 70 is in the band for c above 2470 and LO + 2·IF = c + 70 for c
// below 2413.5; both 0 dBc, the leakage first for its order; each 70 MHz from the channel.
TEST(PlanSlice, TheSpursAtOneIf) {
    const plan::Plan p = plan24();
    const plan::PlanAnswer answer = plan::answerOf(p);
    const auto lines = plan::sliceAt(p, answer, exact("70"));
    ASSERT_GE(lines.size(), 2u);
    const plan::Spur& first = answer.spurs[lines[0].spur];
    EXPECT_EQ(first.n, 1);
    EXPECT_EQ(first.m, 0);
    EXPECT_EQ(lines[0].centreFrom, Exact(2470));
    EXPECT_EQ(lines[0].centreTo, exact("2483.5"));
    EXPECT_EQ(lines[0].spurFrom, Exact(2400));
    EXPECT_EQ(lines[0].spurTo, exact("2413.5"));
    EXPECT_EQ(lines[0].nearest, Exact(70));
    const plan::Spur& second = answer.spurs[lines[1].spur];
    EXPECT_EQ(second.n, 1);
    EXPECT_EQ(second.m, 2);
    EXPECT_EQ(lines[1].centreFrom, Exact(2400));
    EXPECT_EQ(lines[1].centreTo, exact("2413.5"));
    // Inside the zone nothing counts.
    EXPECT_TRUE(plan::sliceAt(p, answer, exact("200")).empty());
}

// With a filter the report gives each spur's least rejection where it counts.
TEST(PlanSlice, RejectionAndLevelAfter) {
    plan::Plan p = plan24();
    p.bands[0].filter =
        rejectionOf({{"2300", "40"}, {"2400", "0"}, {"2483.5", "0"}, {"2583.5", "40"}});
    p.bands[0].limit = exact("-30");
    const plan::PlanAnswer answer = plan::answerOf(p);
    // At IF 150 the leakage c − 150 runs 2250 to 2333.5 and counts above 2325 (rejection 30
    // there, below 30 above it): its least rejection over where it counts is 26.6 at 2333.5.
    const auto lines = plan::sliceAt(p, answer, exact("150"));
    const plan::SliceLine* leakage = nullptr;
    for (const auto& line : lines) {
        if (answer.spurs[line.spur].n == 1 && answer.spurs[line.spur].m == 0) leakage = &line;
    }
    ASSERT_NE(leakage, nullptr);
    EXPECT_EQ(leakage->centreFrom, Exact(2475));
    EXPECT_EQ(leakage->rejection, exact("26.6"));
    EXPECT_EQ(leakage->after, exact("-26.6"));
}

// The sweep that turns the spurs' IFs into zones, on IFs chosen by hand: a lone clean IF between
// two spurs, a point one of them covers, the range's ends.
TEST(PlanZones, TheSweepOfTheSpursIfs) {
    using plan::Span;
    const auto spurWith = [](int n, std::vector<Span> spans) {
        plan::Spur spur{0, n, 0, std::abs(n), plan::ClassicName::none, {}, 0, 0, {}};
        for (const Span& span : spans) spur.regions.push_back({{}, span, {}, 0});
        return spur;
    };
    const auto open = [](int a, int b) { return Span{a, b, false, false}; };
    const auto text = [](const std::vector<plan::Spur>& spurs) {
        const plan::Plan p = plan_testing::plan24();
        const plan::PlanAnswer answer{spurs, plan::zonesOf(spurs, 0, 100)};
        std::string zones;
        for (const plan::Zone& z : answer.zones) {
            zones += plan::decimalText(z.from, Rounding::up) + "-" +
                     plan::decimalText(z.to, Rounding::down) + " [" +
                     plan::closingText(p, answer, z.closedBelow) + "] [" +
                     plan::closingText(p, answer, z.closedAbove) + "] ";
        }
        return zones;
    };
    EXPECT_EQ(text({}), "0-100 [] [] ");
    EXPECT_EQ(text({spurWith(1, {open(10, 20)})}), "0-10 [] [1,0] 20-100 [1,0] [] ");
    EXPECT_EQ(text({spurWith(1, {open(10, 50)}), spurWith(2, {open(50, 60)})}),
              "0-10 [] [1,0] 50-50 [1,0] [2,0] 60-100 [2,0] [] ");
    EXPECT_EQ(text({spurWith(1, {open(10, 50)}), spurWith(2, {open(50, 60), Span{50, 55}})}),
              "0-10 [] [1,0] 60-100 [2,0] [] ");
    EXPECT_EQ(
        text({spurWith(1, {Span{0, 50, true, false}}), spurWith(2, {Span{50, 100, false, true}})}),
        "50-50 [1,0] [2,0] ");
    EXPECT_EQ(text({spurWith(1, {Span{0, 100, false, false}})}), "0-0 [] [1,0] 100-100 [1,0] [] ");
    EXPECT_EQ(text({spurWith(1, {open(10, 40), open(30, 60)}), spurWith(2, {open(20, 70)})}),
              "0-10 [] [1,0] 70-100 [2,0] [] ");
    EXPECT_EQ(text({spurWith(1, {Span{0, 100}})}), "");
}

// The nearest approach leaves out the channel's half width and the spur's: the leakage at IF 70
// is 70 MHz from the channel's centre, 69 from its edge 1 MHz away.
TEST(PlanSlice, NearestToTheChannelsEdge) {
    plan::Plan p = plan24();
    p.bands[0].bandwidth = exact("2");
    const plan::PlanAnswer answer = plan::answerOf(p);
    const auto lines = plan::sliceAt(p, answer, exact("70"));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(answer.spurs[lines[0].spur].name, plan::ClassicName::loLeakage);
    EXPECT_EQ(lines[0].centreFrom, Exact(2469));
    EXPECT_EQ(lines[0].nearest, Exact(69));
}

}  // namespace plan_more

namespace plan_bands {

using namespace plan_testing;
using plan::Conversion;
using plan::Exact;
using plan::Injection;

struct Edge {
    Exact at;
    std::vector<std::string> closing;  // "NAME:N,M", band by band
};
struct ZoneOfBands {
    Edge from, to;
};

// A band's zones from the plan with that band alone, its closing spurs named with the band.
std::vector<ZoneOfBands> zonesAlone(const plan::Plan& p, const plan::Band& band) {
    const plan::Plan alone = withBands(p, {band});
    const plan::PlanAnswer answer = plan::answerOf(alone);
    const auto names = [&](const std::vector<std::size_t>& spurs) {
        std::vector<std::string> text;
        for (const std::size_t s : spurs)
            text.push_back(band.name + ":" + plan::spurLabel(alone, answer.spurs[s]));
        return text;
    };
    std::vector<ZoneOfBands> zones;
    for (const plan::Zone& z : answer.zones) {
        zones.push_back({{z.from, names(z.closedBelow)}, {z.to, names(z.closedAbove)}});
    }
    return zones;
}

// The IFs clean in both lists: each pair that overlaps, closed at the higher start (by whichever
// zones start there) and the lower end.
std::vector<ZoneOfBands> intersection(const std::vector<ZoneOfBands>& a,
                                      const std::vector<ZoneOfBands>& b) {
    std::vector<ZoneOfBands> both;
    for (const ZoneOfBands& x : a) {
        for (const ZoneOfBands& y : b) {
            const Exact from = std::max(x.from.at, y.from.at), to = std::min(x.to.at, y.to.at);
            if (from > to) continue;
            ZoneOfBands zone{{from, {}}, {to, {}}};
            for (const ZoneOfBands* z : {&x, &y}) {
                if (z->from.at == from) {
                    zone.from.closing.insert(zone.from.closing.end(), z->from.closing.begin(),
                                             z->from.closing.end());
                }
                if (z->to.at == to) {
                    zone.to.closing.insert(zone.to.closing.end(), z->to.closing.begin(),
                                           z->to.closing.end());
                }
            }
            both.push_back(zone);
        }
    }
    return both;
}

std::string text(const std::vector<ZoneOfBands>& zones) {
    std::string out;
    const auto join = [](const std::vector<std::string>& names) {
        std::string joined;
        for (const std::string& name : names) joined += (joined.empty() ? "" : " ") + name;
        return joined;
    };
    for (const ZoneOfBands& z : zones) {
        out += plan::decimalText(z.from.at, plan::Rounding::nearest) + " " +
               plan::decimalText(z.to.at, plan::Rounding::nearest) + " [" + join(z.from.closing) +
               "] [" + join(z.to.closing) + "]\n";
    }
    return out;
}

std::string zonesOfPlan(const plan::Plan& p) {
    const plan::PlanAnswer answer = plan::answerOf(p);
    std::string out;
    for (const plan::Zone& z : answer.zones) {
        out += plan::decimalText(z.from, plan::Rounding::nearest) + " " +
               plan::decimalText(z.to, plan::Rounding::nearest) + " [" +
               plan::closingText(p, answer, z.closedBelow) + "] [" +
               plan::closingText(p, answer, z.closedAbove) + "]\n";
    }
    return out;
}

plan::Band withOwnLevelsAndFilter(
    plan::Band band, const char* limit,
    std::initializer_list<std::pair<const char*, const char*>> filter) {
    band.levels =
        plan::SpurTable{{{1, 1}, exact("-6")},  {{1, 0}, exact("-30")}, {{0, 1}, exact("-35")},
                        {{2, 1}, exact("-40")}, {{1, 2}, exact("-45")}, {{2, 2}, exact("-66")}};
    band.limit = exact(limit);
    band.filter = rejectionOf(filter);
    return band;
}

struct BandsPlan {
    const char* name;
    plan::Plan plan;
};

std::vector<BandsPlan> bandsPlans() {
    const plan::Plan up = planOf(Conversion::up, Injection::low, "1", "2", "50", "1500", 4, 5);
    plan::Plan down = planOf(Conversion::down, Injection::low, "1", "2", "5", "400", 4, 4);
    down.intermediateBandwidth = exact("1");
    plan::Plan channel = down;
    channel.criterion = plan::Criterion::channel;
    plan::Band wideChannel = bandOf("ism", Injection::low, "902", "928");
    wideChannel.bandwidth = exact("2");
    wideChannel.guard = exact("0.5");
    return {
        {"up, 2.4 GHz low side and 5 GHz high side",
         withBands(up, {bandOf("wlan24", Injection::low, "2400", "2483.5"),
                        bandOf("wlan5", Injection::high, "5150", "5850")})},
        {"up, both high side, one band with its own levels and filter",
         withBands(up, {bandOf("a", Injection::high, "1700", "1800"),
                        withOwnLevelsAndFilter(
                            bandOf("b", Injection::high, "2100", "2200"), "-40",
                            {{"1900", "50"}, {"2090", "0"}, {"2210", "0"}, {"2500", "60"}})})},
        {"down, mixed sides, three bands",
         withBands(down, {wideChannel, bandOf("gps", Injection::high, "1570", "1580"),
                          bandOf("wlan24", Injection::low, "2400", "2483.5")})},
        {"down, channel criterion, one band with its own levels and filter",
         withBands(channel,
                   {wideChannel, withOwnLevelsAndFilter(
                                     bandOf("uhf", Injection::high, "430", "440"), "-60",
                                     {{"400", "45"}, {"428", "0"}, {"442", "0"}, {"480", "50"}})})},
    };
}

// The zones of a plan of several bands are the IFs clean in every band: the intersection of each
// band's zones computed alone, each edge closed by the spurs of the bands whose own zone ends
// there.
TEST(PlanBands, TheZonesAreTheIntersectionOfEachBandsAlone) {
    for (const BandsPlan& c : bandsPlans()) {
        std::vector<ZoneOfBands> expected = zonesAlone(c.plan, c.plan.bands[0]);
        for (std::size_t b = 1; b < c.plan.bands.size(); ++b) {
            expected = intersection(expected, zonesAlone(c.plan, c.plan.bands[b]));
        }
        EXPECT_EQ(zonesOfPlan(c.plan), text(expected)) << c.name;
        EXPECT_GE(expected.size(), 2u) << c.name << ": a plan that tests little";
        // Edges closed by the spurs of more than one band.
        std::set<std::string> closingBands;
        for (const ZoneOfBands& z : expected) {
            for (const Edge* edge : {&z.from, &z.to}) {
                for (const std::string& spur : edge->closing) {
                    closingBands.insert(spur.substr(0, spur.find(':')));
                }
            }
        }
        EXPECT_GE(closingBands.size(), 2u) << c.name << ":\n" << text(expected);
    }
}

// One band named anything prints N,M; with several, each spur is NAME:N,M.
TEST(PlanBands, ClosingSpursNamedByTheirBandOnlyWhenSeveral) {
    plan::Plan one = plan24();
    one.bands[0].name = "wlan24";
    EXPECT_EQ(zonesOfPlan(one), "83.5 463.3 [1,0 1,2] [2,-3]\n");
    plan::Plan two =
        withBands(one, {one.bands[0], bandOf("wlan5", Injection::high, "5150", "5850")});
    two.intermediateTo = exact("1500");
    const plan::PlanAnswer answer = plan::answerOf(two);
    ASSERT_FALSE(answer.zones.empty());
    for (const plan::Zone& zone : answer.zones) {
        for (const auto* edge : {&zone.closedBelow, &zone.closedAbove}) {
            for (const std::size_t s : *edge) {
                const plan::Spur& spur = answer.spurs[s];
                EXPECT_EQ(plan::spurLabel(two, spur), two.bands[spur.band].name + ":" +
                                                          std::to_string(spur.n) + "," +
                                                          std::to_string(spur.m));
            }
        }
    }
    EXPECT_EQ(plan::closingText(two, answer, answer.zones.front().closedBelow),
              "wlan5:1,0 wlan5:1,-2");
}

}  // namespace plan_bands
