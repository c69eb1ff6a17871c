#include "plan/spurs.h"

#include <algorithm>
#include <cstdlib>

#include "plan/rejection.h"

namespace plan {

std::string_view nameText(ClassicName name) {
    switch (name) {
        case ClassicName::image: return "image";
        case ClassicName::halfIntermediate: return "half-IF";
        case ClassicName::intermediateFeedThrough: return "IF feed-through";
        case ClassicName::loLeakage: return "LO leakage";
        case ClassicName::none: break;
    }
    return "";
}

namespace {

struct Harmonics {
    int n, m;
};

// With s the LO's sign (LO = c + s·IF), up: f = N·LO + M·IF = N·c + (N·s + M)·IF, and the wanted
// is (1, −s), which (−1, s) is too; down: N·LO + M·f = IF gives f = (−N·c + (1 − N·s)·IF)/M, and
// the wanted is (s, −s) alone, as (−s, s) is another response (the image).
bool isWanted(Conversion conversion, int s, Harmonics h) {
    if (conversion == Conversion::down) return h.n == s && h.m == -s;
    return (h.n == 1 && h.m == -s) || (h.n == -1 && h.m == s);
}

Linear frequencyOf(Conversion conversion, int s, Harmonics h) {
    if (conversion == Conversion::up) return {h.n, h.n * s + h.m, 0};
    return {Exact(-h.n) / h.m, Exact(1 - h.n * s) / h.m, 0};
}

ClassicName classicNameOf(Conversion conversion, int s, Harmonics h) {
    if (h.n == 0) return ClassicName::intermediateFeedThrough;
    if (conversion == Conversion::up) {
        // (N, M) and (−N, −M) are one spur: the image is LO − s·IF either way round.
        const int sign = h.n > 0 ? 1 : -1;
        if (sign * h.n == 1 && sign * h.m == 0) return ClassicName::loLeakage;
        if (sign * h.n == 1 && sign * h.m == s) return ClassicName::image;
        return ClassicName::none;
    }
    if (h.n == -s && h.m == s) return ClassicName::image;
    if (h.n == 2 * s && h.m == -2 * s) return ClassicName::halfIntermediate;
    return ClassicName::none;
}

Exact halfWidthOf(const Plan& plan, Harmonics h) {
    const int m = std::abs(h.m);
    if (plan.conversion == Conversion::up) return m * plan.intermediateBandwidth / 2;
    return plan.intermediateBandwidth / (2 * m);
}

Exact levelOf(const Band& band, Harmonics h) {
    if (!band.levels) return 0;
    const SpurTable& table = *band.levels;
    const auto cell = table.find({std::abs(h.n), std::abs(h.m)});
    if (cell == table.end()) return 0;
    const auto wanted = table.find({1, 1});
    return cell->second - (wanted == table.end() ? Exact(0) : wanted->second);
}

// The constraints of where the spur's extent f ± h counts, but for the filter's.
Constraints criterionConstraints(const Plan& plan, const Band& band, const Linear& f,
                                 const Exact& h) {
    Constraints constraints = {f};
    if (plan.criterion == Criterion::channel) {
        const Linear reach = constantOf(h + channelHalfWidth(band));
        constraints.push_back(reach - (f - theCentre));
        constraints.push_back(reach + (f - theCentre));
    } else if (!(band.limit && band.filter)) {
        const auto [low, high] = passbandOf(band);
        constraints.push_back(constantOf(high + h) - f);
        constraints.push_back(f + constantOf(h - low));
    }
    return constraints;
}

// The constraint sets of a spur's regions: one without a filter, one for each span of frequency
// where the filter rejects too little to bring it to the limit.
std::vector<Constraints> regionConstraints(const Plan& plan, const Band& band, const Linear& f,
                                           const Exact& h, const Exact& level) {
    const Constraints base = criterionConstraints(plan, band, f, h);
    if (!band.limit) return {base};
    if (!band.filter) {
        if (level > *band.limit) return {base};
        return {};
    }
    std::vector<Constraints> sets;
    for (const OpenInterval& interval :
         frequenciesRejectingLess(*band.filter, level - *band.limit)) {
        Constraints constraints = base;
        if (interval.to) constraints.push_back(constantOf(*interval.to + h) - f);
        if (interval.from) constraints.push_back(f + constantOf(h - *interval.from));
        sets.push_back(std::move(constraints));
    }
    return sets;
}

// The spur's frequencies over a polygon run between its corners' (f is linear).
std::pair<Exact, Exact> frequencyRange(const Linear& f, const std::vector<Point>& polygon) {
    Exact low = f.at(polygon.front().intermediate, polygon.front().centre), high = low;
    for (const Point& p : polygon) {
        const Exact value = f.at(p.intermediate, p.centre);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    return {low, high};
}

void addSpur(const Plan& plan, std::size_t bandIndex, Harmonics h, std::vector<Spur>& spurs) {
    const Band& band = plan.bands[bandIndex];
    const int s = loSign(band);
    Spur spur{bandIndex,
              h.n,
              h.m,
              std::abs(h.n) + std::abs(h.m),
              classicNameOf(plan.conversion, s, h),
              frequencyOf(plan.conversion, s, h),
              halfWidthOf(plan, h),
              levelOf(band, h),
              {}};
    const Box box = boxOf(plan, band);
    for (Constraints& constraints :
         regionConstraints(plan, band, spur.frequency, spur.halfWidth, spur.level)) {
        const Span intermediates = intermediateSpan(constraints, box);
        if (intermediates.isEmpty()) continue;
        std::vector<Point> polygon = polygonOf(constraints, box);
        const auto [low, high] = frequencyRange(spur.frequency, polygon);
        const Exact worst = spur.level - rejectionOver(band, spur, low, high);
        spur.regions.push_back({std::move(constraints), intermediates, std::move(polygon), worst});
    }
    if (!spur.regions.empty()) spurs.push_back(std::move(spur));
}

}  // namespace

Exact rejectionOver(const Band& band, const Spur& spur, const Exact& from, const Exact& to) {
    if (!band.filter) return 0;
    return leastRejection(*band.filter, std::min(from, to) - spur.halfWidth,
                          std::max(from, to) + spur.halfWidth);
}

std::vector<Spur> spursOf(const Plan& plan) {
    std::vector<Spur> spurs;
    const int firstM = plan.conversion == Conversion::up ? 0 : 1;
    for (std::size_t band = 0; band < plan.bands.size(); ++band) {
        const int s = loSign(plan.bands[band]);
        for (int order = 1; order <= plan.maxOrder; ++order) {
            for (int n = -plan.loHarmonics; n <= plan.loHarmonics; ++n) {
                const int absM = order - std::abs(n);
                if (absM < firstM || absM > plan.ifHarmonics) continue;
                for (const int m : {-absM, absM}) {
                    if (!isWanted(plan.conversion, s, {n, m})) addSpur(plan, band, {n, m}, spurs);
                    if (absM == 0) break;
                }
            }
        }
    }
    return spurs;
}

}  // namespace plan
