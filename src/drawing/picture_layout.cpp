#include "drawing/picture_layout.h"

#include <algorithm>

namespace drawing {

namespace {

Across resolved(Across across, const families::Survey& survey) {
    if (across != Across::automatic) return across;
    return survey.distinctLoCount() >= survey.distinctIfCount() ? Across::lo : Across::intermediate;
}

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
    using G = PictureGeometry;
    const int extra = static_cast<int>(
        std::clamp<std::size_t>(familyCount, G::growthFrom, G::growthTo) - G::growthFrom);
    PictureGeometry geometry;
    geometry.plotWidth += G::widthPerFamily * extra;
    geometry.spurHeight += G::spurHeightPerFamily * extra;
    geometry.distanceHeight += G::distanceHeightPerFamily * extra;
    return geometry;
}

PictureLayout pictureLayout(const families::FamilyAnalysis& analysis, const ChartOptions& options) {
    PictureLayout frame;
    const PictureGeometry& g = frame.geometry = geometryFor(analysis.keptCount());
    frame.across = resolved(options.across, analysis.survey());
    frame.spur.frame = {g.plotLeft, g.spurTop, g.plotWidth, g.spurHeight};
    frame.distance.frame = {g.plotLeft, g.distanceTop(), g.plotWidth, g.distanceHeight};

    const families::FamilyList& families = analysis.summary().families();
    Range across, rf;
    for (std::size_t i = 0; i < families.size(); ++i) {
        if (!analysis.facts()[i].kept) continue;
        const families::Extent& x =
            frame.across == Across::lo ? families[i].lo : families[i].intermediate;
        across.take(x.lowValue, x.highValue);
        rf.take(families[i].rf.lowValue, families[i].rf.highValue);
    }
    frame.hasHits = across.any;
    if (!frame.hasHits) return frame;
    if (options.band) rf.take(options.band->low, options.band->high);
    frame.spur.x = roundAxis(across.low, across.high, g.ticksPerAxis);
    frame.spur.y = roundAxis(rf.low, rf.high, g.ticksPerAxis);

    frame.hasWanted = analysis.wantedFamily() >= 0;
    if (frame.hasWanted) {
        const families::Extent& wantedRf = families[analysis.wantedFamily()].rf;
        Range x;
        x.take(wantedRf.lowValue, wantedRf.highValue);
        if (options.band) x.take(options.band->low, options.band->high);
        frame.distance.x = roundAxis(x.low, x.high, g.ticksPerAxis);
    }
    return frame;
}

}  // namespace drawing
