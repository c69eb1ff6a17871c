// The hits the interactive page shows under the pointer: of each kept family the first hit in
// each cell of 3 by 3 pixels of the spur chart, with its LO, IF, RF and distance to the wanted
// as the page shows them. Bounded by the families and the chart's cells, not by the file.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "chart/analysis.h"
#include "chart/chart_frame.h"
#include "chart/number_style.h"

namespace chart {

class HoverPoints : public AnalysedHitSink {
public:
    HoverPoints(const FamilyAnalysis& analysis, const ChartFrame& frame, Digits digits);
    void take(const AnalysedHit& hit) override;

    // The family's points as JSON arrays of texts, ["LO","IF","RF","distance"], joined by
    // commas; the distance is "" where the wanted is no hit.
    const std::string& pointsOf(int family) const { return points_[family]; }

private:
    const ChartFrame& frame_;
    Digits digits_;
    std::vector<std::unordered_set<std::uint32_t>> cells_;
    std::vector<std::string> points_;
};

}  // namespace chart
