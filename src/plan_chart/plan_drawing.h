// The plan's picture laid out: where each band's plane and slice panels stand and their axes,
// each spur's key, name, colour and placed labels, the zones' strips and edge labels, and the
// legend. The SVG and the page are written from it; the page redraws the slice from its data.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "drawing/labels.h"
#include "drawing/palette.h"
#include "drawing/plot.h"
#include "plan_chart/plan_picture.h"

namespace plan_chart {

struct Interval {
    double low = 0;
    double high = 0;
};

// The channel centres at which the vertical line at `intermediate` meets a convex region where
// the spur counts; none where it misses. A region is the closure of where the spur counts, which
// is open but at the ends of the IF range `range`: a line that only touches it elsewhere (at the
// edge of a zone) does not meet it.
std::optional<Interval> centresAt(const std::vector<PlanePoint>& region, double intermediate,
                                  const Interval& range);

inline Interval intermediateRange(const PlanPicture& picture) {
    return {picture.intermediateFrom, picture.intermediateTo};
}

// The spur's distance from the channel centre, f − c, at the IF and centre given.
inline double distanceOf(const PlanSpurPicture& spur, double centre, double intermediate) {
    return spur.frequency.at(centre, intermediate) - centre;
}

struct SpurDrawing {
    std::string key;    // "N,M", as data-family gives it
    std::string label;  // the key and the spur's name: "1,0 LO leakage", "wlan5:1,0 LO leakage"
    drawing::FamilyStyle style;
    std::optional<drawing::PlacedLabel> planeLabel;
    std::optional<drawing::PlacedLabel> sliceLabel;  // at the slice drawn, if any
};

struct BandDrawing {
    drawing::Plot plane;                 // x: IF; y: channel centre
    std::optional<drawing::Plot> slice;  // x: channel centre; y: spur − channel centre
    std::string centreTitle;             // the plane's upright axis title
    std::vector<SpurDrawing> spurs;      // as the band's spurs
    std::vector<std::size_t> ranked;     // the spurs' indices, worst first
};

// A zone's edge label, written upright beside the edge above the first plane; where edges
// crowd, moved aside and joined to its edge by a leader.
struct EdgeLabel {
    std::string text;
    double x = 0;     // the baseline's column
    double edge = 0;  // the edge's column
};

struct ZoneDrawing {
    double left = 0;  // pixels of the strip, at least one wide
    double right = 0;
    std::vector<EdgeLabel> labels;
};

struct PlanLegendEntry {
    int band = 0;
    int spur = -1;          // -1: the band's heading
    drawing::Point marker;  // the top left of its swatch (of its text, for a heading)
    std::string text;
};

struct PlanGeometry {
    static constexpr int plotLeft = 80;
    static constexpr int titleRow = 26;
    static constexpr int zoneLabelsTop = 44;  // the edge labels' highest point
    static constexpr int planeWidth = 640;
    static constexpr int planeHeight = 320;
    static constexpr int underPlane = 70;  // to the next row: tick labels, axis title, a margin
    static constexpr int sliceGap = 110;   // between the plane and the slice: its y axis
    static constexpr int sliceWidth = 320;
    static constexpr int leaderRoom = 12;  // between the edge labels and the plane
    static constexpr int legendGap = 40;
    static constexpr int legendTextIndent = 22;
    static constexpr int legendSpacing = 18;
    static constexpr int legendColumnGap = 16;
    static constexpr int margin = 10;
    static constexpr int fontSize = 12;
    static constexpr int titleFontSize = 16;
    static constexpr int headingFontSize = 13;
    static constexpr int ticksPerAxis = 8;
    static constexpr int sliceTicks = 6;
    static constexpr double edgeFontSize = 11;
};

struct PlanDrawing {
    int width = 0;
    int height = 0;
    int planeTop = 0;  // of the first row
    bool slicePanel = false;
    std::optional<double> slice;
    double fillOpacity = 0.25;
    std::vector<BandDrawing> bands;
    std::vector<ZoneDrawing> zones;  // as the picture's zones
    std::vector<PlanLegendEntry> legend;
};

// With `slicePanel`, each band gets its slice panel even without a slice IF (the page fills it
// on a click).
PlanDrawing planDrawing(const PlanPicture& picture, bool slicePanel);

// "2,-3": a spur's key in data-family.
std::string spurKey(const PlanSpurPicture& spur);

}  // namespace plan_chart
