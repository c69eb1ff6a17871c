// Round axis ranges for the chart: tick values that are 1, 2 or 5 times a power of ten, a range
// from one tick to another that holds every value given, and the tick labels' text.
#pragma once

#include <string>
#include <vector>

namespace drawing {

struct Axis {
    double low = 0;   // the first tick
    double high = 0;  // the last tick
    double step = 0;
    int decimals = 0;  // the digits after the point that every tick label needs
    std::vector<double> ticks;

    // Where `value` lies between low (0) and high (1).
    double fraction(double value) const { return (value - low) / (high - low); }
};

// An axis from a round value at or below `smallest` to one at or above `largest`, with about
// `tickCount` steps. Values on the axis's ends are moved inward by a small margin first, so no
// point or band edge lies on the frame. A single value (smallest == largest) gets a range around
// it.
Axis roundAxis(double smallest, double largest, int tickCount);

// A tick value with `decimals` digits after the point, "-" for negative values, "0" for zero.
std::string tickText(double value, int decimals);

}  // namespace drawing
