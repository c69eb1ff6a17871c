// One chart's frame on the picture and its two axes: where a value lands, in pixels from the
// picture's top left (one SVG unit each), and which pixel column it falls in.
#pragma once

#include <algorithm>
#include <cmath>

#include "drawing/ticks.h"

namespace drawing {

struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Plot {
    Rectangle frame;
    Axis x;
    Axis y;

    double xOf(double value) const { return frame.left + x.fraction(value) * frame.width; }
    double yOf(double value) const { return frame.top + (1 - y.fraction(value)) * frame.height; }
    Point pointOf(double xValue, double yValue) const { return {xOf(xValue), yOf(yValue)}; }
    // The pixel column of the frame, from 0, that an x value falls in.
    int columnOf(double value) const {
        const double column = std::floor(x.fraction(value) * frame.width);
        return static_cast<int>(std::clamp(column, 0.0, frame.width - 1.0));
    }
};

}  // namespace drawing
