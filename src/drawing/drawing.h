// The whole picture, once both readings are done: the title, the spur chart and the distance
// chart with each kept family's shape and label on both, the band and the guard, and the legend.
// The SVG file and the HTML page are written from it.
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

// A kept family as the picture draws it; its texts and shapes are made as they are written
// (Drawing::label, Drawing::spurShape and the others), so that a file of hundreds of thousands
// of families holds them once, in the analysis and the spans, and not once more here.
struct FamilyDrawing {
    int family = -1;  // its index in the summary
    int rank = -1;    // among the kept spurs, 0 the strongest; -1 for the wanted
    bool wanted() const { return rank < 0; }
    FamilyStyle style() const {
        return wanted() ? FamilyStyle{wantedColour, ""} : familyStyle(rank);
    }
};

// A label placed on a chart, for the drawing at that index in Drawing::families.
struct FamilyLabel {
    int drawing = -1;
    PlacedLabel place;
};

struct LegendEntry {
    enum class Kind : std::uint8_t { family, absentWanted, band, guard };
    Kind kind = Kind::family;
    int drawing = -1;  // index in Drawing::families, for a family
    Point marker;      // the top left of its swatch
};

// The legend's entries in reading order, the wanted first (or a word of its absence), then the
// spurs strongest first, then the band and the guard, in columns top to bottom beside the
// charts; each entry is made as it is read (Drawing::legendEntry).
struct Legend {
    std::size_t size = 0;  // none where nothing is drawn
    bool wantedDrawn = false;
    std::size_t spurs = 0;
    bool band = false;
    int perColumn = 1;
    int columnWidth = 0;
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
    bool hasWanted = false;  // the distance chart draws the families
    // Of each spur's fill: lighter the more families there are, so that where many overlap the
    // outlines still read.
    double fillOpacity = 0.2;
    // Drawn in this order, each over the ones before: the weakest spur first, the wanted last
    // (on the distance chart its line of distance 0 first, under the spurs).
    std::vector<FamilyDrawing> families;
    // The placed labels of each chart, in the order of `families`.
    std::vector<FamilyLabel> spurLabels;
    std::vector<FamilyLabel> distanceLabels;
    Legend legend;

    // "1,2": the family's key in data-family.
    std::string key(const FamilyDrawing& family) const;
    // The product: "1·LO + 2·IF".
    std::string label(const FamilyDrawing& family) const;
    // Order, hits and level, for the legend and the tooltips.
    std::string details(const FamilyDrawing& family) const;
    Shape spurShape(const FamilyDrawing& family) const;
    Shape distanceShape(const FamilyDrawing& family) const;
    // The legend's entry `r`, from 0, and its text.
    LegendEntry legendEntry(std::size_t r) const;
    std::string legendText(const LegendEntry& entry) const;

    // What the texts and shapes are made from: they outlive the drawing.
    const families::FamilyAnalysis* analysis = nullptr;
    const HitSpans* regions = nullptr;
    GridColumns spurGrid;
    GridColumns distanceGrid;
};

Drawing drawingOf(const families::FamilyAnalysis& analysis, const ChartOptions& options,
                  const PictureLayout& frame, const HitSpans& regions);

// "1,2": the family's key in data-family, from its harmonics in shortest digits.
std::string familyKey(const families::Family& family);

}  // namespace drawing
