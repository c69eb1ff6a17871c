// Where the families' names go: each in the frame, within reach of its own region, clear of the
// names placed before it and of small families' dots, even where many regions crowd.
#include "drawing/labels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace drawing {
namespace {

Plot plotOf(int width, int height) {
    Plot plot;
    plot.frame = {10, 10, width, height};
    plot.x.low = plot.y.low = 0;
    plot.x.high = width;
    plot.y.high = height;
    return plot;
}

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right() && b.left < a.right() && a.top < b.bottom() && b.top < a.bottom();
}

// The distance from a box to the nearest point of a family's spans, in pixels.
double reach(const Box& box, const ColumnSpans& spans, const Plot& plot) {
    double nearest = 1e9;
    for (const auto& span : spans.spans()) {
        const double x = plot.xOf(span.lowX);
        const double top = plot.yOf(span.highY), bottom = plot.yOf(span.lowY);
        const double dx = std::max({box.left - x, 0.0, x - box.right()});
        const double dy = std::max({box.top - bottom, 0.0, top - box.bottom()});
        nearest = std::min(nearest, std::hypot(dx, dy));
    }
    return nearest;
}

TEST(PlaceLabels, CrowdedRegionsEachGetAFreePlaceWithinReachOfTheirOwn) {
    const Plot plot = plotOf(640, 400);
    // Forty slanted strips that all cross the frame, as the families of a wide band do.
    std::vector<std::unique_ptr<ColumnSpans>> families;
    std::vector<LabelRequest> requests;
    for (int f = 0; f < 40; ++f) {
        auto spans = std::make_unique<ColumnSpans>();
        for (int column = 0; column < 640; ++column) {
            const double y = std::fmod(column * (0.3 + f * 0.02) + f * 37, 380);
            spans->add(column, column + 0.5, y);
            spans->add(column, column + 0.5, y + 8);
        }
        requests.push_back({spans.get(), textWidth("3\u00b7LO \u2212 5\u00b7IF", labelFontSize)});
        families.push_back(std::move(spans));
    }
    requests.push_back({nullptr, 50});
    const auto boxes = placeLabels(requests, plot, {});
    ASSERT_EQ(boxes.size(), requests.size());
    EXPECT_FALSE(boxes.back()) << "no spans, no label";
    for (std::size_t i = 0; i < families.size(); ++i) {
        ASSERT_TRUE(boxes[i]) << i;
        const Box& box = boxes[i]->box;
        EXPECT_GE(box.left, plot.frame.left) << i;
        EXPECT_GE(box.top, plot.frame.top) << i;
        EXPECT_LE(box.right(), plot.frame.left + plot.frame.width) << i;
        EXPECT_LE(box.bottom(), plot.frame.top + plot.frame.height) << i;
        EXPECT_LE(reach(box, *families[i], plot), 2 * labelHeight) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlap(box, boxes[j]->box)) << i << ", " << j;
    }
}

// A region across the whole of a frame 200 wide, from 40 to 60 up.
ColumnSpans wideRegion() {
    ColumnSpans wide;
    for (int column = 0; column < 200; ++column) {
        wide.add(column, column, 40);
        wide.add(column, column, 60);
    }
    return wide;
}

TEST(PlaceLabels, LeavesTheDotOfASmallFamilyUncovered) {
    const Plot plot = plotOf(200, 100);
    const ColumnSpans wide = wideRegion();
    // The dot sits where the label of the wide region would go first: its middle.
    const Point dot{plot.xOf(100), plot.yOf(50)};
    Obstacles obstacles;
    obstacles.add({dot.x - 3, dot.y - 3, 6, 6});
    const auto boxes = placeLabels({{&wide, 60}}, plot, obstacles);
    ASSERT_TRUE(boxes[0]);
    const Box& box = boxes[0]->box;
    EXPECT_FALSE(dot.x >= box.left - 2 && dot.x <= box.right() + 2 && dot.y >= box.top - 2 &&
                 dot.y <= box.bottom() + 2);
}

// The obstacles sit in a coarse grid: one at the frame's far corner still counts, and many
// small families away from the label do not hide the one it must leave uncovered.
TEST(PlaceLabels, LeavesADotUncoveredAmongManyAndAtTheFramesEdge) {
    const Plot plot = plotOf(200, 100);
    ColumnSpans corner;
    corner.add(199, 199, 99);
    corner.add(199, 199, 99.5);
    Obstacles obstacles;
    for (int k = 0; k < 2000; ++k) obstacles.add({1 + k % 40 * 0.5, 1, 1, 1}, 1);
    const Point dot{plot.xOf(195), plot.yOf(97)};
    obstacles.add({dot.x - 3, dot.y - 3, 6, 6}, 1);
    const auto boxes = placeLabels({{&corner, 20}}, plot, obstacles);
    ASSERT_TRUE(boxes[0]);
    const Box& box = boxes[0]->box;
    EXPECT_FALSE(dot.x >= box.left - 2 && dot.x <= box.right() + 2 && dot.y >= box.top - 2 &&
                 dot.y <= box.bottom() + 2);
}

// Alike boxes are kept once, with how many they stand for: a place that covers a stack of many
// families' dots costs as much as covering as many dots apart.
TEST(PlaceLabels, AStackOfAlikeDotsWeighsAsManyDots) {
    const Plot plot = plotOf(200, 100);
    const ColumnSpans wide = wideRegion();
    // Two dots at every place but a hole round the region's middle, where a stack stands: a
    // label in the hole covers the stack alone, anywhere else at least two dots.
    Obstacles obstacles;
    for (int x = 12; x < 210; x += 5) {
        for (int y = 12; y < 110; y += 5) {
            if (x > 70 && x < 150 && y > 45 && y < 75) continue;
            obstacles.add({x - 1.0, y - 1.0, 2, 2});
            obstacles.add({x - 1.0, y - 1.0, 2, 2.001});
        }
    }
    const Point stack{plot.xOf(100), plot.yOf(50)};
    for (int k = 0; k < 1000; ++k) obstacles.add({stack.x - 3, stack.y - 3, 6, 6});
    EXPECT_EQ(obstacles[obstacles.size() - 1].count, 1000u);
    const auto boxes = placeLabels({{&wide, 60}}, plot, obstacles);
    ASSERT_TRUE(boxes[0]);
    const Box& box = boxes[0]->box;
    EXPECT_FALSE(stack.x + 3 >= box.left - 2 && stack.x - 3 <= box.right() + 2 &&
                 stack.y + 3 >= box.top - 2 && stack.y - 3 <= box.bottom() + 2);
}

// Each box is kept once for each owner, whatever the order they come in.
TEST(Obstacles, CountsAlikeBoxesOfOneOwnerAsOne) {
    Obstacles obstacles;
    const Box a{1, 2, 3, 4}, b{1, 2, 3, 4.5};
    for (const auto& [box, owner] : std::vector<std::pair<Box, std::size_t>>{
             {a, noOwner}, {b, noOwner}, {a, 7}, {a, noOwner}, {b, noOwner}, {a, noOwner}}) {
        obstacles.add(box, owner);
    }
    ASSERT_EQ(obstacles.size(), 3u);
    EXPECT_EQ(obstacles[0].count, 3u);
    EXPECT_EQ(obstacles[1].count, 2u);
    EXPECT_EQ(obstacles[2].owner, 7u);
    EXPECT_EQ(obstacles[2].count, 1u);
    Obstacles many;  // growth keeps every box findable
    for (int i = 0; i < 5000; ++i) many.add({i * 0.5, 0, 1, 1});
    for (int i = 0; i < 5000; i += 7) many.add({i * 0.5, 0, 1, 1});
    ASSERT_EQ(many.size(), 5000u);
    EXPECT_EQ(many[7].count, 2u);
    EXPECT_EQ(many[8].count, 1u);
}

// A frame holds no more legible labels than mostLabels: the most important ones get them.
TEST(PlaceLabels, LabelsTheFirstMostLabelsFamiliesAndNoMore) {
    const Plot plot = plotOf(640, 400);
    std::vector<ColumnSpans> families(mostLabels + 50);
    std::vector<LabelRequest> requests = {{nullptr, 50}};  // no spans: no label, and not counted
    for (std::size_t f = 0; f < families.size(); ++f) {
        const int column = static_cast<int>(f * 3 % 640);
        families[f].add(column, column, 10 + f % 380);
        requests.push_back({&families[f], 40});
    }
    const auto boxes = placeLabels(requests, plot, {});
    EXPECT_FALSE(boxes[0]);
    for (std::size_t i = 1; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].has_value(), i <= mostLabels) << i;
    }
}

}  // namespace
}  // namespace drawing
