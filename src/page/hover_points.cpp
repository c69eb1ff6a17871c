#include "page/hover_points.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace page {

namespace {

constexpr int cellSize = 3;
// The distance chart's rows: twice as many as cells of `cellSize` pixels fit its height, since a
// step of a power of two may be up to twice the span over the rows. A row is then under
// `cellSize` pixels high on the chart's final axis, which spans at least the distances met.
constexpr int distanceRowsPerCellHeight = 2;
// The exponent of the least positive double, at which every distance met so far is 0.
constexpr int finestExponent =
    std::numeric_limits<double>::min_exponent - std::numeric_limits<double>::digits;

// The smallest e with span / rows <= 2^e, for a span above 0.
int exponentFor(double span, int rows) {
    int exponent = 0;
    const double fraction = std::frexp(span / rows, &exponent);  // in [0.5, 1)
    return fraction == 0.5 ? exponent - 1 : exponent;
}

}  // namespace

HoverPoints::HoverPoints(const families::FamilyAnalysis& analysis,
                         const drawing::PictureLayout& frame, families::Digits digits)
    : frame_(frame),
      digits_(digits),
      wantedFamily_(analysis.wantedFamily()),
      spurPoints_(analysis.summary().families().size()),
      distancePoints_(analysis.summary().families().size()),
      distanceRows_(distanceRowsPerCellHeight * frame.distance.frame.height / cellSize),
      rowExponent_(finestExponent) {}

void HoverPoints::take(const families::AnalysedHit& analysed) {
    if (!analysed.kept || !frame_.hasHits) return;
    const bool onSpur = takeSpur(analysed);
    std::optional<DistancePoint> onDistance = distancePointOf(analysed);
    if (!onSpur && !onDistance) return;

    const families::Hit& hit = analysed.hit;
    std::string text = "[";
    for (const families::Number* number : {&hit.loFrequency, &hit.ifFrequency, &hit.rfFrequency}) {
        text += '"' + families::shownText(number->value, number->text, digits_) + "\",";
    }
    text += '"' + (analysed.delta ? families::derivedText(*analysed.delta, digits_) : "") + "\"]";
    if (onSpur) {
        std::string& points = spurPoints_[analysed.family];
        if (!points.empty()) points += ',';
        points += text;
    }
    if (onDistance) {
        onDistance->text = std::move(text);
        distancePoints_[analysed.family].push_back(std::move(*onDistance));
    }
}

// Whether the hit is the first of its family in its cell of the spur chart.
bool HoverPoints::takeSpur(const families::AnalysedHit& analysed) {
    const families::Hit& hit = analysed.hit;
    const drawing::Plot& plot = frame_.spur;
    const double row =
        std::clamp(plot.yOf(hit.rfFrequency.value) - plot.frame.top, 0.0, plot.frame.height - 1.0);
    const std::uint32_t cell =
        static_cast<std::uint32_t>(plot.columnOf(frame_.acrossOf(hit)) / cellSize) << 16 |
        static_cast<std::uint32_t>(row / cellSize);
    return spurCells_.insert({static_cast<std::uint32_t>(analysed.family), cell}).second;
}

// The hit's point on the distance chart, without its text, when the chart shows the hit and it
// is the first of its family in its cell.
std::optional<HoverPoints::DistancePoint> HoverPoints::distancePointOf(
    const families::AnalysedHit& analysed) {
    const bool wanted = analysed.family == wantedFamily_;
    if (!frame_.hasWanted || (!wanted && !analysed.delta)) return std::nullopt;
    const double delta = wanted ? 0 : *analysed.delta;
    // As the chart's regions place it: the wanted's RF is this Single RF less the distance.
    const double wantedRf = static_cast<float>(analysed.hit.rfFrequency.value) - delta;
    DistancePoint point;
    point.cellColumn = static_cast<std::uint32_t>(frame_.distance.columnOf(wantedRf) / cellSize);
    point.delta = delta;
    widenRows(delta);
    const FamilyCell key{static_cast<std::uint32_t>(analysed.family), distanceCell(point)};
    if (!distanceCells_.insert(key).second) return std::nullopt;
    return point;
}

std::uint64_t HoverPoints::distanceCell(const DistancePoint& point) const {
    // Within the span of distances met, so at most `distanceRows_` + 1 from 0 either way.
    const auto row = static_cast<std::int32_t>(std::floor(std::ldexp(point.delta, -rowExponent_)));
    return std::uint64_t{point.cellColumn} << 32 | static_cast<std::uint32_t>(row);
}

void HoverPoints::widenRows(double delta) {
    lowestDelta_ = std::min(lowestDelta_, delta);
    highestDelta_ = std::max(highestDelta_, delta);
    const double span = highestDelta_ - lowestDelta_;
    if (span == 0) return;
    const int exponent = exponentFor(span, distanceRows_);
    if (exponent <= rowExponent_) return;
    rowExponent_ = exponent;
    distanceCells_.clear();
    for (std::size_t family = 0; family < distancePoints_.size(); ++family) {
        std::vector<DistancePoint>& points = distancePoints_[family];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const FamilyCell key{static_cast<std::uint32_t>(family), distanceCell(points[i])};
            if (!distanceCells_.insert(key).second) continue;
            if (kept != i) points[kept] = std::move(points[i]);
            ++kept;
        }
        points.resize(kept);
    }
}

std::size_t HoverPoints::FamilyCellHash::operator()(const FamilyCell& key) const {
    constexpr std::uint64_t golden = 0x9e3779b97f4a7c15;  // 2^64 divided by the golden ratio
    return static_cast<std::size_t>((key.cell ^ (std::uint64_t{key.family} * golden)) * golden);
}

std::string HoverPoints::distancePointsOf(int family) const {
    std::string joined;
    for (const DistancePoint& point : distancePoints_[family]) {
        if (!joined.empty()) joined += ',';
        joined += point.text;
    }
    return joined;
}

}  // namespace page
