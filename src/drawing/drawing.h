// The whole picture as data, once both readings are done: the title, the spur chart and the
// distance chart with each kept family's shape and label on both, the band and the guard, and
// the legend. The SVG file and the HTML page are written from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drawing/column_spans.h"
#include "drawing/hit_spans.h"
#include "drawing/labels.h"
#include "drawing/palette.h"
#include "drawing/picture_layout.h"
#include "families/analysis.h"

namespace drawing {

struct FamilyDrawing {
    int family = -1;      // its index in the summary
    std::string key;      // "N,M" in shortest digits, as the SVG's data-family attribute gives it
    std::string label;    // the product: "1·LO + 2·IF"
    std::string details;  // order, hits and level, for the legend and the tooltips
    bool wanted = false;
    FamilyStyle style;
    Shape spurShape;
    Shape distanceShape;
    std::optional<PlacedLabel> spurLabel;
    std::optional<PlacedLabel> distanceLabel;
};

struct LegendEntry {
    enum class Kind : std::uint8_t { family, absentWanted, band, guard };
    Kind kind = Kind::family;
    int drawing = -1;  // index in Drawing::families, for a family
    std::string text;
    Point marker;  // the top left of its swatch
};

struct Drawing {
    PictureGeometry geometry;
    int width = 0;
    int height = 0;
    std::vector<std::string> title;  // the first line bold
    bool hasHits = false;
    std::string emptyNote;   // instead of the charts, when nothing is drawn
    std::string acrossName;  // "LO" or "IF"
    Plot spur;
    Plot distance;
    std::string distanceHeading;
    std::string distanceNote;  // instead of the distance chart, when it has nothing to show
    std::optional<Band> band;
    std::optional<double> guard;
    // Of each spur's fill: lighter the more families there are, so that where many overlap the
    // outlines still read.
    double fillOpacity = 0.2;
    // Drawn in this order, each over the ones before: the weakest spur first, the wanted last
    // (on the distance chart its line of distance 0 first, under the spurs).
    std::vector<FamilyDrawing> families;
    // The wanted first, then the strongest spurs first, then the band and the guard.
    std::vector<LegendEntry> legend;
};

Drawing drawingOf(const families::FamilyAnalysis& analysis, const ChartOptions& options,
                  const ChartFrame& frame, const ChartRegions& regions);

// "1,2": the family's key in data-family, from its harmonics in shortest digits.
std::string familyKey(const families::Family& family);

}  // namespace drawing
