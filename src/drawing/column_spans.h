// The drawn extent of one family on a chart: at each pixel column the smallest and largest y of
// the family's hits there, and the outline that joins those spans across the columns. A run of
// columns ends where the file has hits of other families but none of this one, so a family
// that leaves the band and comes back is drawn as two regions.
#pragma once

#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "drawing/plot.h"

namespace drawing {

// Only the columns a family has hits in are kept, so that memory follows its hits, however many
// families share the chart's columns; a family of one column, the commonest where families are
// many, takes no heap block.
class ColumnSpans {
public:
    struct Span {
        int column = 0;
        double lowX = 0, highX = 0;  // values, not pixels
        double lowY = 0, highY = 0;
    };

    void add(int column, double x, double y);
    bool empty() const { return std::holds_alternative<std::monostate>(spans_); }
    // The columns with hits, left to right.
    std::span<const Span> spans() const;

private:
    struct Many {
        std::vector<Span> spans;
        std::size_t last = 0;  // the span last added to: a family's hits come a column at a time
    };
    std::variant<std::monostate, Span, Many> spans_;
};

// What a family looks like on the picture, in pixels: closed outlines of regions, spans of a
// single column (drawn as a bar with end caps) and single points (drawn as dots).
struct Shape {
    std::vector<std::vector<Point>> outlines;  // each: the upper edge left to right, then the
                                               // lower edge back
    struct Bar {
        double x, top, bottom;
    };
    std::vector<Bar> bars;
    std::vector<Point> dots;
    bool empty() const { return outlines.empty() && bars.empty() && dots.empty(); }
};

// How the picture draws a bar's caps and a dot, which other drawings should leave uncovered.
inline constexpr double capWidth = 6;
inline constexpr double dotDiameter = 6;

// The columns at which the file has any hit on a chart, counted once so that whether a stretch of
// columns holds one is a subtraction, whatever its width.
class GridColumns {
public:
    GridColumns() = default;  // of a chart without hits
    explicit GridColumns(const std::vector<bool>& hit);
    // Whether a column strictly between `left` and `right` has a hit.
    bool anyBetween(int left, int right) const;

private:
    std::vector<int> hitsBefore_;  // of each column: the columns with hits left of it
};

// `grid`: the columns at which the file has any hit on this chart. Edges are simplified to
// within `tolerance` pixels.
Shape shapeOf(const ColumnSpans& spans, const GridColumns& grid, const Plot& plot,
              double tolerance = 0.25);

// Removes the points of a polyline that lie within `tolerance` of the line their kept
// neighbours span (Ramer–Douglas–Peucker); the ends stay.
std::vector<Point> simplified(const std::vector<Point>& line, double tolerance);

}  // namespace drawing
