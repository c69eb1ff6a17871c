/*
 * Turns the family analysis into pixel rectangles and rounded axes. chartFrame sizes the picture
 * by the number of kept families, picks the horizontal variable, then merges the extents of the
 * kept families into one range per axis. The passband widens the RF ranges but does not count as a
 * hit, so without a kept family the frame returns early with its axes unset.
 */
#include "chart/chart_frame.h"

#include <algorithm>

namespace chart {

namespace {

constexpr int ticksPerAxis = 8;

Across resolved(Across across, const Survey& survey) {
    if (across != Across::automatic) return across;
    return survey.distinctLoCount() >= survey.distinctIfCount() ? Across::lo
                                                                 : Across::intermediate;
}

// The first take replaces the zeros instead of merging with them; otherwise a range of 900 to 950
// would stretch down to 0.
struct Range {
    double low = 0, high = 0;
    bool any = false;
    void take(double lowValue, double highValue) {
        low = any ? std::min(low, lowValue) : lowValue;
        high = any ? std::max(high, highValue) : highValue;
        any = true;
    }
};

}  // namespace

PictureGeometry geometryFor(std::size_t familyCount) {
    // Clamping before the subtraction keeps the unsigned value from wrapping below 24. 10 families
    // give 0 extra, 40 give 16 and so a plot 640 + 64 = 704 pixels wide, and 100 give 40.
    const int extra = static_cast<int>(std::clamp<std::size_t>(familyCount, 24, 64) - 24);
    PictureGeometry geometry;
    geometry.plotWidth += 4 * extra;
    geometry.spurHeight += 3 * extra;
    geometry.distanceHeight += 2 * extra;
    return geometry;
}

ChartFrame chartFrame(const FamilyAnalysis& analysis, const ChartOptions& options) {
    ChartFrame frame;
    const PictureGeometry& g = frame.geometry = geometryFor(analysis.keptCount());
    frame.across = resolved(options.across, analysis.survey());
    frame.spur.frame = {g.plotLeft, g.spurTop, g.plotWidth, g.spurHeight};
    frame.distance.frame = {g.plotLeft, g.distanceTop(), g.plotWidth, g.distanceHeight};

    const std::vector<Family>& families = analysis.summary().families();
    Range across, rf;
    for (std::size_t i = 0; i < families.size(); ++i) {
        if (!analysis.facts()[i].kept) continue;
        const Extent& x = frame.across == Across::lo ? families[i].lo : families[i].intermediate;
        across.take(x.lowValue, x.highValue);
        rf.take(families[i].rf.lowValue, families[i].rf.highValue);
    }
    frame.hasHits = across.any;
    if (!frame.hasHits) return frame;
    if (options.band) rf.take(options.band->low, options.band->high);
    frame.spur.x = roundAxis(across.low, across.high, ticksPerAxis);
    frame.spur.y = roundAxis(rf.low, rf.high, ticksPerAxis);

    frame.hasWanted = analysis.wantedFamily() >= 0;
    if (frame.hasWanted) {
        const Extent& wantedRf = families[analysis.wantedFamily()].rf;
        Range x;
        x.take(wantedRf.lowValue, wantedRf.highValue);
        if (options.band) x.take(options.band->low, options.band->high);
        frame.distance.x = roundAxis(x.low, x.high, ticksPerAxis);
    }
    return frame;
}

}  // namespace chart
