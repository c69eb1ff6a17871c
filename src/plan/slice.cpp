/*
 * Cuts an answer at one IF, giving one line for each spur that counts there. sliceAt walks the
 * answer's spurs, lineOf merges the cuts of a spur's regions, and nearestOf measures its gap to
 * the wanted channel. Spurs refer to bands by index, so the plan must be the one the answer was
 * computed from.
 */
#include "plan/slice.h"

#include <algorithm>
#include <optional>

namespace plan {

namespace {

Exact absolute(const Exact& value) { return value < 0 ? Exact(-value) : value; }

// The least |f − c| − (half width + channel half width) over the centres of the band: f − c is
// linear in c, so its least size is at an end, or 0 where it changes sign between them.
Exact nearestOf(const Band& band, const Spur& spur, const Exact& intermediate) {
    const Linear offset = spur.frequency - theCentre;
    const Exact low = offset.at(intermediate, band.from), high = offset.at(intermediate, band.to);
    // Offsets of −3 and 5 give 0, −3 and −5 give 3. An end at exactly 0 gives 0 on either branch.
    const Exact least =
        (low < 0) != (high < 0) ? Exact(0) : std::min(absolute(low), absolute(high));
    return least - spur.halfWidth - channelHalfWidth(band);
}

// The first region that reaches this IF starts the line and later ones widen it; with none the
// result is empty.
std::optional<SliceLine> lineOf(const Plan& plan, const PlanAnswer& answer, std::size_t index,
                                const Exact& intermediate) {
    const Spur& spur = answer.spurs[index];
    const Band& band = plan.bands[spur.band];
    const Box box = boxOf(plan, band);
    std::optional<SliceLine> line;
    for (const Region& region : spur.regions) {
        const Span centres = centreSpanAt(region.constraints, box, intermediate);
        if (centres.isEmpty()) continue;
        const Exact f1 = spur.frequency.at(intermediate, centres.from);
        const Exact f2 = spur.frequency.at(intermediate, centres.to);
        // f1 exceeds f2 where the frequency falls as the centre rises; rejectionOver accepts
        // either order.
        const Exact rejection = rejectionOver(band, spur, f1, f2);
        if (!line) {
            line = SliceLine{index,
                             rejection,
                             spur.level - rejection,
                             centres.from,
                             centres.to,
                             std::min(f1, f2),
                             std::max(f1, f2),
                             nearestOf(band, spur, intermediate)};
            continue;
        }
        // The least rejection wins, and the level must follow from the merged value: a −10 dBc
        // spur rejected by 20 and 12 dB stands at −22.
        line->rejection = std::min(line->rejection, rejection);
        line->after = spur.level - line->rejection;
        line->centreFrom = std::min(line->centreFrom, centres.from);
        line->centreTo = std::max(line->centreTo, centres.to);
        line->spurFrom = std::min({line->spurFrom, f1, f2});
        line->spurTo = std::max({line->spurTo, f1, f2});
    }
    return line;
}

}  // namespace

std::vector<SliceLine> sliceAt(const Plan& plan, const PlanAnswer& answer,
                               const Exact& intermediate) {
    std::vector<SliceLine> lines;
    for (std::size_t i = 0; i < answer.spurs.size(); ++i) {
        if (auto line = lineOf(plan, answer, i, intermediate)) lines.push_back(std::move(*line));
    }
    // Lines were pushed in index order, which the stable sort keeps where level and order both
    // tie.
    std::stable_sort(lines.begin(), lines.end(), [&](const SliceLine& a, const SliceLine& b) {
        if (a.after != b.after) return a.after > b.after;
        return answer.spurs[a.spur].order < answer.spurs[b.spur].order;
    });
    return lines;
}

}  // namespace plan
