/*
 * Thins the hits to the first of each family and cell, turning each one kept straight into JSON
 * text, so no hit is stored. A family's set and string share its index in the summary, so the
 * family count must be settled before construction.
 */
#include "chart/hover_points.h"

#include <algorithm>
#include <cmath>

namespace chart {

namespace {

constexpr int cellSize = 3;

}  // namespace

// The analysis is read only here, but the frame is kept by reference and must outlive this object.
HoverPoints::HoverPoints(const FamilyAnalysis& analysis, const ChartFrame& frame, Digits digits)
    : frame_(frame),
      digits_(digits),
      cells_(analysis.summary().families().size()),
      points_(analysis.summary().families().size()) {}

void HoverPoints::take(const AnalysedHit& analysed) {
    if (!analysed.kept || !frame_.hasHits) return;
    const Hit& hit = analysed.hit;
    const Plot& plot = frame_.spur;
    const double row = std::clamp(plot.yOf(hit.rfFrequency.value) - plot.frame.top, 0.0,
                                  plot.frame.height - 1.0);
    // Column pixel 100 and row 50 give 33 << 16 | 16.
    const std::uint32_t cell =
        static_cast<std::uint32_t>(frame_.spur.columnOf(frame_.acrossOf(hit)) / cellSize) << 16 |
        static_cast<std::uint32_t>(row / cellSize);
    if (!cells_[analysed.family].insert(cell).second) return;

    std::string& points = points_[analysed.family];
    if (!points.empty()) points += ',';
    points += '[';
    for (const Number* number : {&hit.loFrequency, &hit.ifFrequency, &hit.rfFrequency}) {
        points += '"' + shownText(number->value, number->text, digits_) + "\",";
    }
    points += '"' + (analysed.delta ? derivedText(*analysed.delta, digits_) : "") + "\"]";
}

}  // namespace chart
