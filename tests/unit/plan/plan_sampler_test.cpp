// The zones against a brute-force sampler of the plane: at grid points of IF and of each band's
// channel centre, every product (or response) of the mixer computed from the LO and the IF as an
// engineer would, its extent against the passband or the channel, its level against the limit after
// the filter, all in exact rationals and none of it from the planner's code. Inside a zone no
// sample counts; between zones, and just beyond each edge, one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "plan/exact.h"
#include "plan/plan.h"
#include "plan/zones.h"
#include "unit/plan/plan_testing.h"

namespace {

using plan::Exact;
using plan_testing::exact;

Exact magnitude(const Exact& v) { return v < 0 ? Exact(-v) : v; }

// The filter's rejection at f, by its own interpolation.
Exact sampledRejection(const plan::Rejection& points, const Exact& f) {
    if (f <= points.front().frequency) return points.front().rejection;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (f <= points[i].frequency) {
            const auto& a = points[i - 1];
            const auto& b = points[i];
            return a.rejection +
                   (b.rejection - a.rejection) * (f - a.frequency) / (b.frequency - a.frequency);
        }
    }
    return points.back().rejection;
}

Exact sampledLeast(const plan::Rejection& points, const Exact& low, const Exact& high) {
    Exact least = std::min(sampledRejection(points, low), sampledRejection(points, high));
    for (const auto& p : points) {
        if (low < p.frequency && p.frequency < high) least = std::min(least, p.rejection);
    }
    return least;
}

// Whether some spur of one band of the plan counts at this tuning state of it.
bool anySpurCounts(const plan::Plan& p, const plan::Band& band, const Exact& intermediate,
                   const Exact& centre) {
    const bool low = band.injection == plan::Injection::low;
    const Exact lo = low ? centre - intermediate : centre + intermediate;
    const Exact channelHalf = band.bandwidth / 2 + band.guard;
    const Exact bandLow = band.from - channelHalf, bandHigh = band.to + channelHalf;
    const bool up = p.conversion == plan::Conversion::up;
    for (int n = -p.loHarmonics; n <= p.loHarmonics; ++n) {
        for (int m = -p.ifHarmonics; m <= p.ifHarmonics; ++m) {
            const int order = std::abs(n) + std::abs(m);
            if (order == 0 || order > p.maxOrder) continue;
            Exact f, half;
            if (up) {
                // The wanted is LO + IF (low side) or LO − IF, in either sign.
                if (std::abs(n) == 1 && m == (low ? n : -n)) continue;
                f = magnitude(n * lo + m * intermediate);
                half = std::abs(m) * p.intermediateBandwidth / 2;
            } else {
                if (m == 0) continue;
                // RF − LO = IF (low side) or LO − RF = IF.
                if (low ? (n == -1 && m == 1) : (n == 1 && m == -1)) continue;
                f = (intermediate - n * lo) / m;
                half = p.intermediateBandwidth / (2 * std::abs(m));
            }
            if (f <= 0) continue;
            const bool filtered = band.filter && band.limit;
            bool lands;
            if (p.criterion == plan::Criterion::channel) {
                lands = magnitude(f - centre) < half + channelHalf;
            } else {
                lands = filtered || (f - half < bandHigh && f + half > bandLow);
            }
            if (!lands) continue;
            Exact level = 0;
            if (band.levels) {
                const auto cell = band.levels->find({std::abs(n), std::abs(m)});
                const auto wanted = band.levels->find({1, 1});
                if (cell != band.levels->end()) {
                    level = cell->second - (wanted == band.levels->end() ? 0 : wanted->second);
                }
            }
            if (filtered) level -= sampledLeast(*band.filter, f - half, f + half);
            if (band.limit && level <= *band.limit) continue;
            return true;
        }
    }
    return false;
}

std::vector<Exact> gridOf(const Exact& from, const Exact& to, int steps) {
    std::vector<Exact> grid;
    for (int i = 0; i <= steps; ++i) grid.push_back(from + (to - from) * i / steps);
    return grid;
}

// Whether some spur counts at the IF in some band, at a channel centre of `steps` steps over
// the band's tuning range.
bool countsSomewhere(const plan::Plan& p, const Exact& intermediate, int steps) {
    return std::any_of(p.bands.begin(), p.bands.end(), [&](const plan::Band& band) {
        const std::vector<Exact> centres = gridOf(band.from, band.to, steps);
        return std::any_of(centres.begin(), centres.end(),
                           [&](const Exact& c) { return anySpurCounts(p, band, intermediate, c); });
    });
}

struct SampledPlan {
    const char* name;
    plan::Plan plan;
};

plan::Plan configured(plan::Plan p, const char* rfBandwidth, const char* guard,
                      const char* ifBandwidth, plan::Criterion criterion) {
    p.bands[0].bandwidth = exact(rfBandwidth);
    p.bands[0].guard = exact(guard);
    p.intermediateBandwidth = exact(ifBandwidth);
    p.criterion = criterion;
    return p;
}

plan::Band withBandwidth(plan::Band band, const char* bandwidth, const char* guard) {
    band.bandwidth = exact(bandwidth);
    band.guard = exact(guard);
    return band;
}

plan::Plan withLevels(plan::Plan p, const char* limit) {
    p.bands[0].levels = plan::SpurTable{
        {{1, 1}, exact("-3")},  {{1, 0}, exact("-25")}, {{0, 1}, exact("-30")},
        {{1, 2}, exact("-41")}, {{2, 1}, exact("-33")}, {{2, 2}, exact("-60")},
        {{2, 0}, exact("-35")}, {{0, 2}, exact("-50")}, {{1, 3}, exact("-55")},
    };
    p.bands[0].limit = exact(limit);
    return p;
}

plan::Plan withFilter(plan::Plan p, std::vector<std::pair<const char*, const char*>> points) {
    plan::Rejection filter;
    for (const auto& [f, r] : points) filter.push_back({exact(f), exact(r)});
    p.bands[0].filter = filter;
    return p;
}

std::vector<SampledPlan> sampledPlans() {
    using plan::Conversion;
    using plan::Criterion;
    using plan::Injection;
    using plan_testing::planOf;
    return {
        {"2.4 GHz, up, low side",
         planOf(Conversion::up, Injection::low, "2400", "2483.5", "50", "500", 4, 4)},
        {"wideband, up, high side, bandwidths",
         configured(planOf(Conversion::up, Injection::high, "1000", "1100", "100", "300", 3, 4),
                    "10", "1", "4", Criterion::band)},
        {"up, low side, channel criterion",
         configured(planOf(Conversion::up, Injection::low, "2400", "2483.5", "50", "500", 3, 5),
                    "20", "2", "6", Criterion::channel)},
        {"down, low side, bandwidths",
         configured(planOf(Conversion::down, Injection::low, "900", "920", "5", "100", 3, 4), "2",
                    "0.5", "3", Criterion::band)},
        {"down, high side, channel criterion, levels",
         withLevels(
             configured(planOf(Conversion::down, Injection::high, "433", "435", "0.1", "3", 3, 6),
                        "0.2", "0", "0.5", Criterion::channel),
             "-70")},
        {"up, low side, levels and a filter",
         withFilter(withLevels(configured(planOf(Conversion::up, Injection::low, "1000", "1100",
                                                 "100", "300", 3, 4),
                                          "10", "0", "2", Criterion::band),
                               "-30"),
                    {{"800", "50"}, {"995", "0"}, {"1105", "0"}, {"1400", "60"}})},
        {"up, 2.4 GHz low side and 5 GHz high side, bandwidths",
         plan_testing::withBands(
             configured(planOf(Conversion::up, Injection::low, "1", "2", "50", "1500", 3, 4), "0",
                        "0", "2", Criterion::band),
             {plan_testing::bandOf("wlan24", Injection::low, "2400", "2483.5"),
              withBandwidth(plan_testing::bandOf("wlan5", Injection::high, "5150", "5850"), "20",
                            "1")})},
        {"down, mixed sides, one band with levels and a filter",
         plan_testing::withBands(
             configured(planOf(Conversion::down, Injection::low, "1", "2", "5", "200", 4, 5), "0",
                        "0", "1", Criterion::band),
             {withBandwidth(plan_testing::bandOf("ism", Injection::low, "902", "928"), "2", "0.5"),
              withFilter(withLevels(configured(planOf(Conversion::down, Injection::high, "433",
                                                      "435", "5", "100", 3, 4),
                                               "0.2", "0", "1", Criterion::band),
                                    "-50"),
                         {{"400", "80"}, {"431", "0"}, {"437", "0"}, {"470", "80"}})
                  .bands[0]})},
        {"down, low side, channel criterion, a filter",
         withFilter(withLevels(configured(planOf(Conversion::down, Injection::low, "900", "920",
                                                 "5", "100", 3, 4),
                                          "2", "1", "3", Criterion::channel),
                               "-70"),
                    {{"850", "40"}, {"895", "0"}, {"925", "0"}, {"980", "45"}})},
    };
}

TEST(PlanSampler, ZonesAgainstTheSampledPlane) {
    for (const SampledPlan& sampled : sampledPlans()) {
        const plan::Plan& p = sampled.plan;
        const plan::PlanAnswer answer = plan::answerOf(p);
        const auto inZone = [&](const Exact& x) {
            return std::any_of(answer.zones.begin(), answer.zones.end(),
                               [&](const plan::Zone& z) { return z.from <= x && x <= z.to; });
        };
        // Every IF of the grid, and each zone's edges and middle.
        std::vector<Exact> intermediates = gridOf(p.intermediateFrom, p.intermediateTo, 48);
        for (const plan::Zone& zone : answer.zones) {
            intermediates.insert(intermediates.end(),
                                 {zone.from, zone.to, (zone.from + zone.to) / 2});
        }
        for (const Exact& x : intermediates) {
            if (inZone(x)) {
                EXPECT_FALSE(countsSomewhere(p, x, 64))
                    << sampled.name << ": a spur counts in a zone at IF " << x;
            }
        }
        // Between two zones, and before the first and after the last, some sample counts.
        std::vector<Exact> edges = {p.intermediateFrom};
        for (const plan::Zone& zone : answer.zones) edges.insert(edges.end(), {zone.from, zone.to});
        edges.push_back(p.intermediateTo);
        int gaps = 0;
        for (std::size_t i = 0; i + 1 < edges.size(); i += 2) {
            if (edges[i] == edges[i + 1]) continue;
            const Exact middle = (edges[i] + edges[i + 1]) / 2;
            EXPECT_TRUE(countsSomewhere(p, middle, 64))
                << sampled.name << ": nothing counts between zones at IF " << middle;
            ++gaps;
        }
        // Each zone is as wide as it can be: just beyond an edge inside the range a sample counts
        // (where the region closing it is thin, at the ends of the tuning range, which the grid
        // holds, or wherever the finer grid finds it).
        const Exact beyond = (p.intermediateTo - p.intermediateFrom) / 2000;
        for (const plan::Zone& zone : answer.zones) {
            if (zone.from > p.intermediateFrom) {
                EXPECT_TRUE(countsSomewhere(p, zone.from - beyond, 512))
                    << sampled.name << ": nothing counts just below the zone from " << zone.from;
            }
            if (zone.to < p.intermediateTo) {
                EXPECT_TRUE(countsSomewhere(p, zone.to + beyond, 512))
                    << sampled.name << ": nothing counts just above the zone to " << zone.to;
            }
        }
        EXPECT_GT(answer.zones.size() + gaps, 1u)
            << sampled.name << ": a plan that tests nothing: " << answer.zones.size() << " zones";
    }
}

}  // namespace
