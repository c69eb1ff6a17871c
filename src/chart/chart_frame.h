// The picture's frame, settled after the survey and before the second reading: which variable
// runs across the spur chart, where the spur chart and the distance chart stand, and their axes
// (all but the distance chart's vertical one, which the distances themselves settle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "chart/analysis.h"
#include "chart/number_style.h"
#include "chart/plot.h"

namespace chart {

struct Band {
    double low = 0;
    double high = 0;
};

// The variable across the spur chart: LO, IF, or the one with more distinct values in the file
// (LO when they tie).
enum class Across : std::uint8_t { lo, intermediate, automatic };

struct ChartOptions {
    Across across = Across::automatic;
    std::optional<Band> band;    // the passband, drawn on both charts
    std::optional<double> guard;  // drawn as ± lines around the wanted on the distance chart
    std::string fileName;        // named in the title
    Digits digits = Digits::shortest;
};

// The measures of the picture, in pixels (one SVG unit each). The charts grow with the number of
// families drawn, up to 64, so that many still have room for their labels.
struct PictureGeometry {
    static constexpr int plotLeft = 80;
    static constexpr int spurTop = 84;
    static constexpr int legendTop = 92;
    static constexpr int legendSpacing = 18;
    static constexpr int emptyWidth = 760;
    static constexpr int emptyHeight = 200;

    int plotWidth = 640;
    int spurHeight = 400;
    int distanceHeight = 240;

    int distanceHeadingRow() const { return spurTop + spurHeight + 78; }
    int distanceTop() const { return distanceHeadingRow() + 16; }
    int height() const { return distanceTop() + distanceHeight + 62; }
    int legendLeft() const { return plotLeft + plotWidth + 40; }
};

PictureGeometry geometryFor(std::size_t familyCount);

struct ChartFrame {
    PictureGeometry geometry;
    bool hasHits = false;
    Across across = Across::lo;  // never automatic
    Plot spur;                   // x: LO or IF; y: RF
    Plot distance;               // x: RF of the wanted; y: RF − RF of the wanted, not yet set
    bool hasWanted = false;      // the file holds hits of the wanted product

    // The value a hit places across the spur chart.
    double acrossOf(const Hit& hit) const {
        return across == Across::lo ? hit.loFrequency.value : hit.ifFrequency.value;
    }
};

ChartFrame chartFrame(const FamilyAnalysis& analysis, const ChartOptions& options);

}  // namespace chart
