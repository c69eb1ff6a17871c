// The second reading's share of the charts: the spans of each kept family at each pixel column
// of the spur chart (RF over LO or IF) and of the distance chart (RF − RF of the wanted over the
// wanted's RF), and the columns at which the file has hits at all. Memory follows the families
// and the width of the charts, not the file.
#pragma once

#include <memory>
#include <vector>

#include "drawing/column_spans.h"
#include "drawing/picture_layout.h"
#include "families/analysis.h"

namespace drawing {

class ChartRegions : public families::AnalysedHitSink {
public:
    ChartRegions(const families::FamilyAnalysis& analysis, const ChartFrame& frame);
    void take(const families::AnalysedHit& hit) override;

    // A family's spans; null for a family without hits on that chart.
    const ColumnSpans* spurSpans(int family) const { return spur_[family].get(); }
    const ColumnSpans* distanceSpans(int family) const { return distance_[family].get(); }
    const std::vector<bool>& spurGrid() const { return spurGrid_; }
    const std::vector<bool>& distanceGrid() const { return distanceGrid_; }
    // Whether any kept spur shares a tuning state with the wanted, and the distances' range.
    bool anyDistance() const { return anyDistance_; }
    double smallestDistance() const { return smallestDistance_; }
    double largestDistance() const { return largestDistance_; }

private:
    static void add(std::unique_ptr<ColumnSpans>& spans, int columns, int column, double x,
                    double y);

    const families::FamilyAnalysis& analysis_;
    const ChartFrame& frame_;
    std::vector<std::unique_ptr<ColumnSpans>> spur_;
    std::vector<std::unique_ptr<ColumnSpans>> distance_;
    std::vector<bool> spurGrid_;
    std::vector<bool> distanceGrid_;
    bool anyDistance_ = false;
    double smallestDistance_ = 0, largestDistance_ = 0;
};

}  // namespace drawing
