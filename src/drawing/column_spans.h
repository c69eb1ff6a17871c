// The drawn extent of one family on a chart: at each pixel column the smallest and largest y of
// the family's hits there, and the outline that joins those spans across the columns. A run of
// columns ends where the file has hits of other families but none of this one, so a family
// that leaves the band and comes back is drawn as two regions.
#pragma once

#include <cstdint>
#include <vector>

#include "drawing/plot.h"

namespace drawing {

class ColumnSpans {
public:
    explicit ColumnSpans(int columns) : spans_(columns) {}

    void add(int column, double x, double y);
    bool empty() const { return count_ == 0; }
    double lowestY() const { return lowestY_; }
    double highestY() const { return highestY_; }

    struct Span {
        bool used = false;
        double lowX = 0, highX = 0;  // values, not pixels
        double lowY = 0, highY = 0;
    };
    const std::vector<Span>& spans() const { return spans_; }

private:
    std::vector<Span> spans_;
    std::uint64_t count_ = 0;
    double lowestY_ = 0, highestY_ = 0;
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

// `gridColumns`: the columns at which the file has any hit on this chart. Edges are simplified
// to within `tolerance` pixels.
Shape shapeOf(const ColumnSpans& spans, const std::vector<bool>& gridColumns, const Plot& plot,
              double tolerance = 0.25);

// Removes the points of a polyline that lie within `tolerance` of the line their kept
// neighbours span (Ramer–Douglas–Peucker); the ends stay.
std::vector<Point> simplified(const std::vector<Point>& line, double tolerance);

}  // namespace drawing
