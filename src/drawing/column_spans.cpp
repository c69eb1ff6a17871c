/*
 * Gathers one family's hits into an extent per pixel column and turns those extents into dots,
 * bars and outlines. add keeps the columns sorted, and shapeOf walks them left to right, starting
 * a new run wherever GridColumns reports a hit of the file in the gap. addRun then picks the form
 * of each run by its size in pixels, with simplified thinning the two edges of an outline.
 */
#include "drawing/column_spans.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace drawing {

namespace {

void widen(ColumnSpans::Span& span, double x, double y) {
    span.lowX = std::min(span.lowX, x);
    span.highX = std::max(span.highX, x);
    span.lowY = std::min(span.lowY, y);
    span.highY = std::max(span.highY, y);
}

}  // namespace

void ColumnSpans::add(int column, double x, double y) {
    const Span fresh{column, x, x, y, y};
    if (empty()) {
        spans_ = fresh;
        return;
    }
    if (Span* single = std::get_if<Span>(&spans_)) {
        if (single->column == column) return widen(*single, x, y);
        // A copy, because assigning to spans_ destroys the span `single` points to.
        const Span first = *single;
        spans_ = column < first.column ? Many{{fresh, first}, 0} : Many{{first, fresh}, 1};
        return;
    }
    auto& [spans, last] = std::get<Many>(spans_);
    if (spans[last].column != column) {
        const auto at = std::lower_bound(spans.begin(), spans.end(), column,
                                         [](const Span& s, int c) { return s.column < c; });
        // Taken before the insert, which invalidates `at`; the index then names the new span. With
        // columns 3, 7 and 9, a hit at 5 goes to index 1.
        last = static_cast<std::size_t>(at - spans.begin());
        if (at == spans.end() || at->column != column) return void(spans.insert(at, fresh));
    }
    widen(spans[last], x, y);
}

std::span<const ColumnSpans::Span> ColumnSpans::spans() const {
    if (const Span* single = std::get_if<Span>(&spans_)) return {single, 1};
    if (const Many* many = std::get_if<Many>(&spans_)) return many->spans;
    return {};
}

namespace {

double distanceToLine(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = std::hypot(dx, dy);
    // Ends that coincide give no line to measure from, so the distance is to the point itself, and
    // a division by zero is avoided.
    if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
    return std::abs(dy * (p.x - a.x) - dx * (p.y - a.y)) / length;
}

// Below this size in both directions a run is drawn as a dot, which stays visible.
constexpr double smallestRegion = 2;

using Run = std::vector<const ColumnSpans::Span*>;

void addRun(const Run& run, const Plot& plot, double tolerance, Shape& shape) {
    double left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
    std::vector<Point> upper, lower;
    for (const ColumnSpans::Span* span : run) {
        const double x = plot.xOf((span->lowX + span->highX) / 2);
        // Pixel y grows downwards, so the highest value gives the top edge.
        const double yTop = plot.yOf(span->highY), yBottom = plot.yOf(span->lowY);
        upper.push_back({x, yTop});
        lower.push_back({x, yBottom});
        left = std::min(left, plot.xOf(span->lowX));
        right = std::max(right, plot.xOf(span->highX));
        top = std::min(top, yTop);
        bottom = std::max(bottom, yBottom);
    }
    if (right - left < smallestRegion && bottom - top < smallestRegion) {
        shape.dots.push_back({(left + right) / 2, (top + bottom) / 2});
    } else if (run.size() == 1) {
        shape.bars.push_back({upper[0].x, top, bottom});
    } else {
        std::vector<Point> outline = simplified(upper, tolerance);
        // Reversed so that the outline goes on from the right end of the upper edge and closes at
        // the left.
        std::reverse(lower.begin(), lower.end());
        const std::vector<Point> back = simplified(lower, tolerance);
        outline.insert(outline.end(), back.begin(), back.end());
        shape.outlines.push_back(std::move(outline));
    }
}

}  // namespace

std::vector<Point> simplified(const std::vector<Point>& line, double tolerance) {
    if (line.size() < 3) return line;
    std::vector<bool> keep(line.size(), false);
    keep.front() = keep.back() = true;
    std::vector<std::pair<std::size_t, std::size_t>> pending = {{0, line.size() - 1}};
    while (!pending.empty()) {
        const auto [first, last] = pending.back();
        pending.pop_back();
        // Stays at -1 when nothing lies between the ends, so with a tolerance of 0 or more the
        // stretch is not split again.
        double farthest = -1;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double distance = distanceToLine(line[i], line[first], line[last]);
            if (distance > farthest) {
                farthest = distance;
                at = i;
            }
        }
        if (farthest > tolerance) {
            keep[at] = true;
            pending.push_back({first, at});
            pending.push_back({at, last});
        }
    }
    std::vector<Point> kept;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (keep[i]) kept.push_back(line[i]);
    }
    return kept;
}

// Running counts: hits at columns 0 and 2 of three give 0, 1, 1, 2.
GridColumns::GridColumns(const std::vector<bool>& hit) : hitsBefore_(hit.size() + 1) {
    for (std::size_t column = 0; column < hit.size(); ++column) {
        hitsBefore_[column + 1] = hitsBefore_[column] + (hit[column] ? 1 : 0);
    }
}

// `right` may be at most the number of columns counted. For hits at columns 0 and 2, the pair 0
// and 2 compares entry 2 with entry 1, both 1, so nothing lies between.
bool GridColumns::anyBetween(int left, int right) const {
    return right - left > 1 && hitsBefore_[static_cast<std::size_t>(right)] >
                                   hitsBefore_[static_cast<std::size_t>(left) + 1];
}

Shape shapeOf(const ColumnSpans& spans, const GridColumns& grid, const Plot& plot,
              double tolerance) {
    Shape shape;
    Run run;
    for (const ColumnSpans::Span& span : spans.spans()) {
        // Columns 4 and 7 of the family stay in one run if neither column 5 nor 6 has a hit of the
        // file.
        if (!run.empty() && grid.anyBetween(run.back()->column, span.column)) {
            addRun(run, plot, tolerance, shape);
            run.clear();
        }
        run.push_back(&span);
    }
    if (!run.empty()) addRun(run, plot, tolerance, shape);
    return shape;
}

}  // namespace drawing
