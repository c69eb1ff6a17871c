// Round axes: the ticks hold every value with room to spare, are round, and are few.
#include "drawing/ticks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace drawing {
namespace {

// True for 1, 2 or 5 times a power of ten: 0.05 has the exponent -2 and the mantissa 5. The small
// addition guards against a logarithm that falls just short of a whole number, which would turn a
// mantissa of 1 into 10.
bool isRoundStep(double step) {
    const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    return std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 ||
           std::abs(mantissa - 5) < 1e-9;
}

TEST(RoundAxis, HoldsTheValuesInsideRoundTicks) {
    const struct {
        double smallest, largest;
    } cases[] = {{2400, 2500},     {0, 1},       {-1000, 3000},   {1000, 1000},  {-5, -5},   {0, 0},
                 {999.99, 1000.1}, {1e-3, 2e-3}, {12345, 987654}, {-1e20, 1e20}, {7.25, 7.5}};
    for (const auto& c : cases) {
        const Axis axis = roundAxis(c.smallest, c.largest, 8);
        const std::string name = std::to_string(c.smallest) + " to " + std::to_string(c.largest);
        EXPECT_TRUE(isRoundStep(axis.step)) << name << ": step " << axis.step;
        EXPECT_LT(axis.low, c.smallest) << name;
        EXPECT_GT(axis.high, c.largest) << name;
        EXPECT_GE(axis.ticks.size(), 4u) << name;
        EXPECT_LE(axis.ticks.size(), 13u) << name;
        EXPECT_EQ(axis.ticks.front(), axis.low) << name;
        EXPECT_EQ(axis.ticks.back(), axis.high) << name;
        for (const double tick : axis.ticks) {
            // Ticks are whole multiples of the step, compared with a tolerance because steps such
            // as 0.1 are not exact in binary.
            EXPECT_NEAR(tick / axis.step, std::round(tick / axis.step), 1e-6) << name;
        }
        EXPECT_GT(axis.fraction(c.smallest), 0) << name;
        EXPECT_LT(axis.fraction(c.largest), 1) << name;
    }
}

TEST(TickText, ShowsTheDigitsTheStepNeeds) {
    const Axis axis = roundAxis(0.1, 0.9, 8);
    EXPECT_EQ(axis.decimals, 1);
    EXPECT_EQ(tickText(0.30000000000000004, 1), "0.3");
    EXPECT_EQ(tickText(2400, 0), "2400");
    // A value that rounds to zero loses its sign and its decimals, so the axis never shows -0.00.
    EXPECT_EQ(tickText(-0.0001, 2), "0");
    EXPECT_EQ(tickText(-250, 0), "-250");
    EXPECT_EQ(tickText(1000.02, 2), "1000.02");
}

}  // namespace
}  // namespace drawing
