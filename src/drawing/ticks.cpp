#include "drawing/ticks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace drawing {

namespace {

// The round step (1, 2 or 5 times a power of ten) nearest above span / tickCount.
double roundStep(double span, int tickCount) {
    const double raw = span / tickCount;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= raw * (1 - 1e-9)) return factor * power;
    }
    return 10 * power;
}

}  // namespace

Axis roundAxis(double smallest, double largest, int tickCount) {
    // Room around a single value: one part in a thousand of it, at least 1 MHz.
    if (largest <= smallest) {
        const double room = std::max(1.0, std::abs(smallest) / 1000);
        smallest -= room;
        largest += room;
    }
    const double margin = (largest - smallest) * 0.03;
    smallest -= margin;
    largest += margin;

    Axis axis;
    axis.step = roundStep(largest - smallest, tickCount);
    const long long first = static_cast<long long>(std::floor(smallest / axis.step));
    const long long last = static_cast<long long>(std::ceil(largest / axis.step));
    axis.low = static_cast<double>(first) * axis.step;
    axis.high = static_cast<double>(last) * axis.step;
    axis.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(axis.step) + 1e-9)));
    for (long long k = first; k <= last; ++k)
        axis.ticks.push_back(static_cast<double>(k) * axis.step);
    return axis;
}

std::string tickText(double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string shown = text;
    if (shown.find_first_not_of("-0.") == std::string::npos) return "0";  // no "-0"
    return shown;
}

}  // namespace drawing
