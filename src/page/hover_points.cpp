#include "page/hover_points.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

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

// A family's cell as one key. The charts are at most a few hundred cells each way (their
// geometry's growth stops at some 64 families), so a cell's column and row take 16 bits each, a
// row below 0 as its two's complement; a family's index, a nonnegative int, keeps the key from
// the set's vacant mark.
using G = drawing::PictureGeometry;
constexpr int mostGrowth = G::growthTo - G::growthFrom;
static_assert((G{}.plotWidth + G::widthPerFamily * mostGrowth) / cellSize < 1 << 16);
static_assert((G{}.spurHeight + G::spurHeightPerFamily * mostGrowth) / cellSize < 1 << 16);
static_assert(distanceRowsPerCellHeight *
                  (G{}.distanceHeight + G::distanceHeightPerFamily * mostGrowth) / cellSize <
              1 << 14);
std::uint64_t keyOf(int family, std::uint32_t column, std::int32_t row) {
    return std::uint64_t{static_cast<std::uint32_t>(family)} << 32 | (column & 0xffff) << 16 |
           (static_cast<std::uint32_t>(row) & 0xffff);
}

}  // namespace

HoverPoints::HoverPoints(const families::FamilyAnalysis& analysis,
                         const drawing::PictureLayout& frame, families::Digits digits)
    : frame_(frame),
      digits_(digits),
      wantedFamily_(analysis.wantedFamily()),
      spurLists_(analysis.summary().families().size()),
      distanceLists_(analysis.summary().families().size()),
      distanceRows_(distanceRowsPerCellHeight * frame.distance.frame.height / cellSize),
      rowExponent_(finestExponent) {}

void HoverPoints::take(const families::AnalysedHit& analysed) {
    if (!analysed.kept || !frame_.hasHits) return;
    const bool onSpur = takeSpur(analysed);
    std::optional<DistancePoint> onDistance = distancePointOf(analysed);
    if (!onSpur && !onDistance) return;

    const std::uint32_t text = texts_.add(hitText(analysed));
    if (onSpur) {
        spurLists_.append(static_cast<std::size_t>(analysed.family));
        spurTexts_.push_back(text);
    }
    if (onDistance) {
        onDistance->text = text;
        distanceLists_.append(static_cast<std::size_t>(analysed.family));
        distancePoints_.push_back(*onDistance);
    }
}

std::string HoverPoints::hitText(const families::AnalysedHit& analysed) const {
    const families::Hit& hit = analysed.hit;
    std::string text = "[";
    for (const families::Number* number : {&hit.loFrequency, &hit.ifFrequency, &hit.rfFrequency}) {
        text += '"' + families::shownText(number->value, number->text, digits_) + "\",";
    }
    text += '"' + (analysed.delta ? families::derivedText(*analysed.delta, digits_) : "") + "\"]";
    return text;
}

// Whether the hit is the first of its family in its cell of the spur chart.
bool HoverPoints::takeSpur(const families::AnalysedHit& analysed) {
    const families::Hit& hit = analysed.hit;
    const drawing::Plot& plot = frame_.spur;
    const double row =
        std::clamp(plot.yOf(hit.rfFrequency.value) - plot.frame.top, 0.0, plot.frame.height - 1.0);
    const auto column = static_cast<std::uint32_t>(plot.columnOf(frame_.acrossOf(hit)) / cellSize);
    return spurCells_.insert(
        keyOf(analysed.family, column, static_cast<std::int32_t>(row / cellSize)));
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
    point.delta = delta;
    point.family = static_cast<std::uint32_t>(analysed.family);
    point.cellColumn = static_cast<std::uint32_t>(frame_.distance.columnOf(wantedRf) / cellSize);
    widenRows(delta);
    if (!distanceCells_.insert(distanceKey(point))) return std::nullopt;
    return point;
}

std::uint64_t HoverPoints::distanceKey(const DistancePoint& point) const {
    // Within the span of distances met, so at most `distanceRows_` + 1 from 0 either way.
    const auto row = static_cast<std::int32_t>(std::floor(std::ldexp(point.delta, -rowExponent_)));
    return keyOf(static_cast<int>(point.family), point.cellColumn, row);
}

// Coarsens the rows where `delta` widens the span past them: the points are rebuilt in place, in
// the order of the file, keeping of each family the first in each coarser cell, and the texts of
// those dropped go where no spur point keeps them.
void HoverPoints::widenRows(double delta) {
    lowestDelta_ = std::min(lowestDelta_, delta);
    highestDelta_ = std::max(highestDelta_, delta);
    const double span = highestDelta_ - lowestDelta_;
    if (span == 0) return;
    const int exponent = exponentFor(span, distanceRows_);
    if (exponent <= rowExponent_) return;
    rowExponent_ = exponent;
    distanceCells_.clear();
    distanceLists_.clear();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < distancePoints_.size(); ++i) {
        const DistancePoint point = distancePoints_[i];
        if (!distanceCells_.insert(distanceKey(point))) continue;
        distanceLists_.append(point.family);
        distancePoints_[kept++] = point;
    }
    if (kept == distancePoints_.size()) return;
    distancePoints_.cutTo(kept);
    dropUnusedTexts();
}

// Keeps the texts the points refer to, renumbered. The points of each chart refer to their texts
// in ascending order, as they came, so one merge of the two meets each text kept in turn, a text
// of both charts twice running.
void HoverPoints::dropUnusedTexts() {
    constexpr std::uint32_t none = ~std::uint32_t{0};
    std::uint32_t kept = 0;
    std::uint32_t last = none;  // the index the last text kept had
    const auto keep = [&](std::uint32_t& text) {
        if (text != last) {
            last = text;
            texts_.moveDown(text, kept++);
        }
        text = kept - 1;
    };
    std::size_t spur = 0;
    std::size_t distance = 0;
    while (spur < spurTexts_.size() || distance < distancePoints_.size()) {
        const bool spurNext =
            distance == distancePoints_.size() ||
            (spur < spurTexts_.size() && spurTexts_[spur] <= distancePoints_[distance].text);
        keep(spurNext ? spurTexts_[spur++] : distancePoints_[distance++].text);
    }
    texts_.cutTo(kept);
}

void HoverPoints::appendSpurPoints(std::string& out, int family) const {
    appendPoints(out, spurLists_, family, [&](std::size_t point) { return spurTexts_[point]; });
}

void HoverPoints::appendDistancePoints(std::string& out, int family) const {
    appendPoints(out, distanceLists_, family,
                 [&](std::size_t point) { return distancePoints_[point].text; });
}

template <class TextOf>
void HoverPoints::appendPoints(std::string& out, const FamilyLists& lists, int family,
                               const TextOf& textOf) const {
    bool first = true;
    lists.forEach(static_cast<std::size_t>(family), [&](std::size_t point) {
        if (!std::exchange(first, false)) out += ',';
        texts_.appendTo(out, textOf(point));
    });
}

}  // namespace page
