// The picture's frame, settled after the survey and before the second reading: which variable
// runs across the spur chart, where the spur chart and the distance chart stand, and their axes
// (all but the distance chart's vertical one, which the distances themselves settle).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "drawing/plot.h"
#include "families/analysis.h"
#include "families/number_style.h"

namespace drawing {

struct Band {
    double low = 0;
    double high = 0;
};

// The variable across the spur chart: LO, IF, or the one with more distinct values in the file
// (LO when they tie).
enum class Across : std::uint8_t { lo, intermediate, automatic };

struct ChartOptions {
    Across across = Across::automatic;
    std::optional<Band> band;     // the passband, drawn on both charts
    std::optional<double> guard;  // drawn as ± lines around the wanted on the distance chart
    std::string fileName;         // named in the title
    families::Digits digits = families::Digits::shortest;
};

// The measures of the picture, in pixels (one SVG unit each). The charts grow with the number of
// families drawn, up to `growthTo`, so that many still have room for their labels.
struct PictureGeometry {
    static constexpr int plotLeft = 80;
    static constexpr int spurTop = 84;
    // Under the spur chart, room for its tick labels and axis title down to the baseline of the
    // distance chart's heading; under the heading, the distance chart's frame; under that frame,
    // room for its tick labels, its axis title and a margin.
    static constexpr int underSpurChart = 78;
    static constexpr int underDistanceHeading = 16;
    static constexpr int underDistanceChart = 62;
    static constexpr int emptyWidth = 760;
    static constexpr int emptyHeight = 200;
    static constexpr int emptyNoteRow = 130;  // the baseline of the note that stands for the charts

    // From `growthFrom` families up to `growthTo`, each family more widens the charts and makes
    // them taller by these many pixels.
    static constexpr int growthFrom = 24;
    static constexpr int growthTo = 64;
    static constexpr int widthPerFamily = 4;
    static constexpr int spurHeightPerFamily = 3;
    static constexpr int distanceHeightPerFamily = 2;

    // The legend stands `legendGap` right of the charts, in columns of rows `legendSpacing`
    // apart. An entry is a swatch, then its text from `legendTextIndent` right of the swatch's
    // left edge on the baseline `legendBaseline` under its top; a column is as wide as that and
    // its widest text, and `legendColumnGap` more. `legendMargin` is kept free under the last
    // row and right of the last column.
    static constexpr int legendGap = 40;
    static constexpr int legendTop = 92;
    static constexpr int legendSpacing = 18;
    static constexpr int swatchWidth = 16;
    static constexpr int swatchHeight = 10;
    static constexpr int legendTextIndent = 22;
    static constexpr double legendBaseline = 9.5;
    static constexpr int legendColumnGap = 16;
    static constexpr int legendMargin = 10;

    // The picture's text, the legend's among it; larger: the title's first line and the note that
    // stands for the charts, and a little larger: the charts' headings and axis titles.
    static constexpr int fontSize = 12;
    static constexpr int largeFontSize = 16;
    static constexpr int headingFontSize = 13;

    // About how many steps an axis is cut into (roundAxis), fewer up the distance chart, which is
    // lower; the page asks the same of its axes when it zooms.
    static constexpr int ticksPerAxis = 8;
    static constexpr int distanceTicks = ticksPerAxis / 2 + 1;

    int plotWidth = 640;
    int spurHeight = 400;
    int distanceHeight = 240;

    int distanceHeadingRow() const { return spurTop + spurHeight + underSpurChart; }
    int distanceTop() const { return distanceHeadingRow() + underDistanceHeading; }
    int height() const { return distanceTop() + distanceHeight + underDistanceChart; }
    int legendLeft() const { return plotLeft + plotWidth + legendGap; }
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
    double acrossOf(const families::Hit& hit) const {
        return across == Across::lo ? hit.loFrequency.value : hit.ifFrequency.value;
    }
};

ChartFrame chartFrame(const families::FamilyAnalysis& analysis, const ChartOptions& options);

}  // namespace drawing
