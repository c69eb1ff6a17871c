#include "drawing/hit_spans.h"

#include <algorithm>

namespace drawing {

HitSpans::HitSpans(const families::FamilyAnalysis& analysis, const PictureLayout& frame)
    : analysis_(analysis),
      frame_(frame),
      spur_(analysis.summary().families().size()),
      distance_(analysis.summary().families().size()),
      spurGrid_(frame.spur.frame.width),
      distanceGrid_(frame.distance.frame.width) {}

void HitSpans::take(const families::AnalysedHit& analysed) {
    if (!frame_.hasHits) return;  // every family filtered out: nothing is drawn
    const families::Hit& hit = analysed.hit;
    const double x = frame_.acrossOf(hit), rf = hit.rfFrequency.value;
    const int column = frame_.spur.columnOf(x);
    spurGrid_[column] = true;
    if (analysed.kept) spur_[analysed.family].add(column, x, rf);
    if (!frame_.hasWanted) return;

    // The wanted's own hits lie on the line of distance 0, each spur's at its distance over the
    // wanted's RF at the same tuning state.
    const bool wanted = analysis_.facts()[analysed.family].wanted;
    if (!wanted && !analysed.delta) return;
    // The distance is between Singles: from the Single of this RF it gives back the wanted's
    // exactly, so that both land in the same column.
    const double delta = wanted ? 0 : *analysed.delta;
    const double wantedRf = static_cast<float>(rf) - delta;
    const int distanceColumn = frame_.distance.columnOf(wantedRf);
    distanceGrid_[distanceColumn] = true;
    if (!analysed.kept) return;
    distance_[analysed.family].add(distanceColumn, wantedRf, delta);
    if (wanted) return;
    smallestDistance_ = anyDistance_ ? std::min(smallestDistance_, delta) : delta;
    largestDistance_ = anyDistance_ ? std::max(largestDistance_, delta) : delta;
    anyDistance_ = true;
}

}  // namespace drawing
