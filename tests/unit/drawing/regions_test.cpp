// A family's drawn extent: the spans of its columns joined into outlines, split where the file
// has hits of others but none of it, bars and dots for the smallest, and edges simplified within
// their tolerance.
#include <gtest/gtest.h>

#include <cmath>

#include "drawing/column_spans.h"

namespace drawing {
namespace {

// A frame of 100 by 100 pixels whose axes run from 0 to 100: x pixels are values, y pixels are
// 100 minus values.
Plot unitPlot() {
    Plot plot;
    plot.frame = {0, 0, 100, 100};
    plot.x.low = plot.y.low = 0;
    plot.x.high = plot.y.high = 100;
    return plot;
}

// The nearest point of the segment, not of the endless line: t is the foot of the perpendicular as
// a share of the way from a to b, held to 0..1 so that points past an end are measured to that
// end. The ends must differ, or the division is 0 by 0.
double distanceToSegment(const Point& p, const Point& a, const Point& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t =
        std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// The count alone could be met by keeping the wrong points, so each case also checks both ends and
// the distance of every original point. The tooth keeps all five: its tip is 3 from the base line,
// and once the tip is kept, the point (1, 0) lies about 0.83 from the edge up to it, more than
// 0.25.
TEST(Simplified, KeepsTheEndsAndEveryPointFartherThanTheToleranceFromTheKeptLine) {
    const struct {
        const char* name;
        std::vector<Point> line;
        std::size_t kept;
    } cases[] = {
        {"a straight line", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 10}}, 2},
        {"a corner", {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}}, 3},
        {"a wobble within the tolerance", {{0, 0}, {1, 0.2}, {2, -0.2}, {3, 0.1}, {4, 0}}, 2},
        {"a tooth beyond it", {{0, 0}, {1, 0}, {2, 3}, {3, 0}, {4, 0}}, 5},
        {"two points", {{0, 0}, {1, 1}}, 2},
    };
    for (const auto& c : cases) {
        const std::vector<Point> kept = simplified(c.line, 0.25);
        EXPECT_EQ(kept.size(), c.kept) << c.name;
        EXPECT_EQ(kept.front(), c.line.front()) << c.name;
        EXPECT_EQ(kept.back(), c.line.back()) << c.name;
        for (const Point& p : c.line) {
            double nearest = 1e9;
            // Any kept segment may be the nearest, so this bounds the distance to the whole kept
            // line rather than to the segment that replaced the point.
            for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
                nearest = std::min(nearest, distanceToSegment(p, kept[i], kept[i + 1]));
            }
            EXPECT_LE(nearest, 0.25) << c.name << ": " << p.x << ", " << p.y;
        }
    }
}

TEST(ShapeOf, JoinsTheSpansOfTheColumnsIntoOneOutlineUpperEdgeFirst) {
    const Plot plot = unitPlot();
    ColumnSpans spans;
    // Marks the columns where the file has a hit of any family; shapeOf needs it to tell a coarse
    // grid from a real gap. Here the odd columns stay unmarked, so the steps of two do not split
    // the region.
    std::vector<bool> grid(100);
    // A region that widens from 10..20 at x 10.5 to 10..40 at x 30.5, every second column.
    for (int column = 10; column <= 30; column += 2) {
        spans.add(column, column + 0.5, 10);
        spans.add(column, column + 0.5, 20 + (column - 10));
        grid[column] = true;
    }
    const Shape shape = shapeOf(spans, GridColumns(grid), plot);
    ASSERT_EQ(shape.outlines.size(), 1u);
    EXPECT_TRUE(shape.bars.empty() && shape.dots.empty());
    // The upper edge runs left to right and the lower one back right to left, which closes the
    // outline. Values 20 and 40 become pixels 80 and 60, and the lower 10 becomes 90. The columns
    // between lie on straight edges, so only the four corners are left.
    const std::vector<Point> expected = {{10.5, 80}, {30.5, 60}, {30.5, 90}, {10.5, 90}};
    EXPECT_EQ(shape.outlines[0], expected);
}

// Hits come in any order of columns, one family's between others': each column's span is its
// hits' least and greatest values, left to right, whatever the order.
TEST(ColumnSpans, KeepsEachColumnsExtremesInColumnOrderWhateverTheOrderOfHits) {
    struct HitAt {
        int column;
        double x, y;
    };
    const std::vector<HitAt> hits = {{5, 5.2, 30}, {5, 5.7, 10}, {2, 2.1, 50}, {9, 9.9, 20},
                                     {2, 2.8, 40}, {7, 7.5, 60}, {5, 5.1, 35}, {9, 9.0, 25}};
    // The x and y extremes are kept apart and may come from different hits: column 5 has its least
    // x, 5.1, and its greatest y, 35, from one hit, but its greatest x, 5.7, and its least y, 10,
    // from another.
    const std::vector<ColumnSpans::Span> expected = {
        {2, 2.1, 2.8, 40, 50}, {5, 5.1, 5.7, 10, 35}, {7, 7.5, 7.5, 60, 60}, {9, 9.0, 9.9, 20, 25}};
    const struct {
        const char* name;
        std::vector<std::size_t> order;
    } cases[] = {
        {"as they came", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"left to right", {2, 4, 0, 1, 6, 5, 3, 7}},
        {"right to left", {7, 3, 5, 6, 1, 0, 4, 2}},
        {"one column first, then the one before it", {0, 2, 1, 4, 6, 5, 7, 3}},
    };
    for (const auto& c : cases) {
        ColumnSpans spans;
        EXPECT_TRUE(spans.empty());
        // The orders make a column come back after others and make new columns land before,
        // between and after those already held, so a span must be found or inserted in place, not
        // just appended.
        for (const std::size_t i : c.order) spans.add(hits[i].column, hits[i].x, hits[i].y);
        EXPECT_FALSE(spans.empty());
        ASSERT_EQ(spans.spans().size(), expected.size()) << c.name;
        for (std::size_t k = 0; k < expected.size(); ++k) {
            const ColumnSpans::Span& got = spans.spans()[k];
            const ColumnSpans::Span& want = expected[k];
            EXPECT_EQ(got.column, want.column) << c.name << " " << k;
            EXPECT_EQ(got.lowX, want.lowX) << c.name << " " << k;
            EXPECT_EQ(got.highX, want.highX) << c.name << " " << k;
            EXPECT_EQ(got.lowY, want.lowY) << c.name << " " << k;
            EXPECT_EQ(got.highY, want.highY) << c.name << " " << k;
        }
    }
    ColumnSpans single;
    single.add(4, 4.5, 1);
    single.add(4, 4.25, 3);
    ASSERT_EQ(single.spans().size(), 1u) << "one column's hits widen its one span";
    EXPECT_EQ(single.spans()[0].lowX, 4.25);
    EXPECT_EQ(single.spans()[0].highY, 3);
}

TEST(ShapeOf, SplitsWhereOthersHaveHitsAndThisFamilyNone) {
    const Plot plot = unitPlot();
    // Counts the outlines of one family with a gap from column 14 to 30, with hits of others added
    // at the given columns. The family's own columns are marked too, since the grid covers all
    // families.
    const auto outlinesWith = [&](std::vector<int> othersAt) {
        ColumnSpans spans;
        std::vector<bool> grid(100);
        for (const int column : {10, 12, 14, 30, 32, 34}) {
            // Two values per column give the region a height of 10 pixels, so neither side of a
            // split is small enough to become a dot and drop out of the count.
            spans.add(column, column, 50);
            spans.add(column, column, 60);
            grid[column] = true;
        }
        for (const int column : othersAt) grid[column] = true;
        return shapeOf(spans, GridColumns(grid), plot).outlines.size();
    };
    EXPECT_EQ(outlinesWith({}), 1u) << "no hits at all between: the grid is coarse there";
    EXPECT_EQ(outlinesWith({20}), 2u) << "another family's hits between";
    EXPECT_EQ(outlinesWith({5, 40}), 1u) << "others' hits outside its run only";
}

TEST(ShapeOf, DrawsASingleColumnAsABarAndATinyRegionAsADot) {
    const Plot plot = unitPlot();
    // Every column is marked, so only neighbouring columns join; the line below fills 10 to 89
    // without a hole and stays in one piece.
    std::vector<bool> grid(100, true);
    ColumnSpans bar, dot, tiny, line;
    bar.add(50, 50.5, 20);
    bar.add(50, 50.5, 70);
    dot.add(50, 50.5, 20);
    tiny.add(50, 50.2, 20);  // two columns, a pixel apart and a pixel high
    tiny.add(51, 51.2, 21);
    for (int column = 10; column < 90; ++column) line.add(column, column, 40);
    const Shape barShape = shapeOf(bar, GridColumns(grid), plot);
    ASSERT_EQ(barShape.bars.size(), 1u);
    EXPECT_DOUBLE_EQ(barShape.bars[0].x, 50.5);
    // Pixels count downwards, so the top comes from the greater value: 100 - 70 = 30, and the
    // bottom is 100 - 20 = 80.
    EXPECT_DOUBLE_EQ(barShape.bars[0].top, 30);
    EXPECT_DOUBLE_EQ(barShape.bars[0].bottom, 80);
    EXPECT_EQ(shapeOf(dot, GridColumns(grid), plot).dots, (std::vector<Point>{{50.5, 80}}));
    EXPECT_EQ(shapeOf(tiny, GridColumns(grid), plot).dots.size(), 1u);
    // A line of zero height stays an outline, whose stroke draws it.
    const Shape lineShape = shapeOf(line, GridColumns(grid), plot);
    ASSERT_EQ(lineShape.outlines.size(), 1u);
    // Both edges are kept though they coincide: two ends along the upper one and the same two back
    // along the lower.
    EXPECT_EQ(lineShape.outlines[0].size(), 4u);
}

}  // namespace
}  // namespace drawing
