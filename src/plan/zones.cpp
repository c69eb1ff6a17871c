#include "plan/zones.h"

#include <algorithm>

namespace plan {

namespace {

struct Shadow {
    Span span;
    std::size_t spur;
};

std::vector<Shadow> shadowsOf(const std::vector<Spur>& spurs) {
    std::vector<Shadow> shadows;
    for (std::size_t i = 0; i < spurs.size(); ++i) {
        for (const Region& region : spurs[i].regions) shadows.push_back({region.intermediates, i});
    }
    // By start, an included start first: it covers the point an excluded one leaves.
    std::sort(shadows.begin(), shadows.end(), [](const Shadow& a, const Shadow& b) {
        if (a.span.from != b.span.from) return a.span.from < b.span.from;
        return a.span.fromIncluded && !b.span.fromIncluded;
    });
    return shadows;
}

// The spurs with a region whose IFs end (excluded) at `edge` from below, or start there from
// above; each once, in the answer's order.
std::vector<std::size_t> closing(const std::vector<Shadow>& shadows, const Exact& edge,
                                 bool fromBelow) {
    std::vector<std::size_t> spurs;
    for (const Shadow& shadow : shadows) {
        const bool touches = fromBelow ? shadow.span.to == edge && !shadow.span.toIncluded
                                       : shadow.span.from == edge && !shadow.span.fromIncluded;
        if (touches) spurs.push_back(shadow.spur);
    }
    std::sort(spurs.begin(), spurs.end());
    spurs.erase(std::unique(spurs.begin(), spurs.end()), spurs.end());
    return spurs;
}

}  // namespace

// A sweep up the range: `reach` is where the IFs covered so far end, `reachCovered` whether it
// is covered itself. While it is not, a shadow that starts beyond it (or at it, excluding it)
// leaves the zone from `reach` to its start. A covered `reach` is the range's end or a lone
// covered point: no zone can start there. No shadow ends (excluded) at the range's start or
// starts (excluded) at its end, so a zone there has no closing spur on that side.
std::vector<Zone> zonesOf(const std::vector<Spur>& spurs, const Exact& from, const Exact& to) {
    const std::vector<Shadow> shadows = shadowsOf(spurs);
    std::vector<Zone> zones;
    Exact reach = from;
    bool reachCovered = false;
    const auto addZone = [&](const Exact& end) {
        zones.push_back({reach, end, closing(shadows, reach, true), closing(shadows, end, false)});
    };
    for (const Shadow& shadow : shadows) {
        const Span& span = shadow.span;
        const bool gap =
            span.from > reach || (span.from == reach && !span.fromIncluded && !reachCovered);
        if (gap && !reachCovered) addZone(span.from);
        if (span.to > reach || (span.to == reach && span.toIncluded)) {
            reach = span.to;
            reachCovered = span.toIncluded;
        }
    }
    if (!reachCovered && reach <= to) addZone(to);
    return zones;
}

PlanAnswer answerOf(const Plan& plan) {
    PlanAnswer answer;
    answer.spurs = spursOf(plan);
    answer.zones = zonesOf(answer.spurs, plan.intermediateFrom, plan.intermediateTo);
    return answer;
}

Exact shownFrom(const Zone& zone) { return decimalValue(zone.from, Rounding::up); }
Exact shownTo(const Zone& zone) { return decimalValue(zone.to, Rounding::down); }
bool isShown(const Zone& zone) { return shownFrom(zone) <= shownTo(zone); }

std::string spurLabel(const Plan& plan, const Spur& spur) {
    const std::string harmonics = std::to_string(spur.n) + "," + std::to_string(spur.m);
    if (plan.bands.size() < 2) return harmonics;
    return plan.bands[spur.band].name + ":" + harmonics;
}

std::string closingText(const Plan& plan, const PlanAnswer& answer,
                        const std::vector<std::size_t>& spurs) {
    std::string text;
    for (const std::size_t spur : spurs) {
        if (!text.empty()) text += ' ';
        text += spurLabel(plan, answer.spurs[spur]);
    }
    return text;
}

}  // namespace plan
