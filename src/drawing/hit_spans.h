// The second reading's share of the charts: the spans of each kept family at each pixel column
// of the spur chart (RF over LO or IF) and of the distance chart (RF − RF of the wanted over the
// wanted's RF), and the columns at which the file has hits at all. Memory follows the families
// and the width of the charts, not the file.
#pragma once

#include <vector>

#include "drawing/column_spans.h"
#include "drawing/picture_layout.h"
#include "families/analysis.h"

namespace drawing {

class HitSpans : public families::AnalysedHitSink {
public:
    HitSpans(const families::FamilyAnalysis& analysis, const PictureLayout& frame);
    void take(const families::AnalysedHit& hit) override;

    // A family's spans; null for a family without hits on that chart.
    const ColumnSpans* spurSpans(int family) const { return spansOf(spur_, family); }
    const ColumnSpans* distanceSpans(int family) const { return spansOf(distance_, family); }
    const std::vector<bool>& spurGrid() const { return spurGrid_; }
    const std::vector<bool>& distanceGrid() const { return distanceGrid_; }
    // Whether any kept spur shares a tuning state with the wanted, and the distances' range.
    bool anyDistance() const { return anyDistance_; }
    double smallestDistance() const { return smallestDistance_; }
    double largestDistance() const { return largestDistance_; }

private:
    static const ColumnSpans* spansOf(const std::vector<ColumnSpans>& chart, int family) {
        return chart[family].empty() ? nullptr : &chart[family];
    }

    const families::FamilyAnalysis& analysis_;
    const PictureLayout& frame_;
    std::vector<ColumnSpans> spur_;
    std::vector<ColumnSpans> distance_;
    std::vector<bool> spurGrid_;
    std::vector<bool> distanceGrid_;
    bool anyDistance_ = false;
    double smallestDistance_ = 0, largestDistance_ = 0;
};

}  // namespace drawing
