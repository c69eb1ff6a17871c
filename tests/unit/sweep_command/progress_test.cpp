// The progress line's text within a terminal's width, and the bytes that draw it in place.
#include "sweep_command/progress.h"

#include <gtest/gtest.h>

#include <string>

namespace sweep_command {
namespace {

// The figures are the amount done, the total, the seconds spent and the hits. The rate is done
// over seconds, and the time left is the rest over that rate, rounded up: 3.7e11 in 20 s is
// 1.85e10/s, and the remaining 6.3e11 take 34.05 s, shown as 35. The percentage is cut instead, so
// 99999 of 100000 stays at 99%.
TEST(ProgressText, SaysWhatIsDoneOfTheTotalTheRateTheTimeLeftAndTheHits) {
    const struct {
        const char* name;
        ProgressFigures figures;
        unsigned columns;
        const char* text;
    } cases[] = {
        {"amounts of 10^5 and more by their power of ten",
         {3.7e11, 1e12, 20, 1234},
         80,
         "3.70e11 of 1.00e12 products (37%), 1.85e10/s, 35 s left, 1234 hits"},
        {"smaller amounts in digits; one hit",
         {500, 1000, 2, 1},
         80,
         "500 of 1000 products (50%), 250/s, 2 s left, 1 hit"},
        {"the last amount in digits, the first by its power",
         {99999, 100000, 1, 0},
         80,
         "99999 of 1.00e5 products (99%), 99999/s, 1 s left, 0 hits"},
        {"seconds left, rounded up",
         {1e9, 3.22e10, 1, 7},
         80,
         "1.00e9 of 3.22e10 products (3%), 1.00e9/s, 32 s left, 7 hits"},
        {"minutes and seconds left",
         {1e6, 313e6, 1, 0},
         80,
         "1.00e6 of 3.13e8 products (0%), 1.00e6/s, 5 min 12 s left, 0 hits"},
        {"hours left",
         {1e6, 12001e6, 1, 0},
         80,
         "1.00e6 of 1.20e10 products (0%), 1.00e6/s, 3 h 20 min left, 0 hits"},
        {"nothing done yet: no rate, no time left",
         {0, 1e12, 0.25, 0},
         80,
         "0 of 1.00e12 products (0%), 0 hits"},
        {"done at most the total",
         {2e6, 1e6, 1, 3},
         80,
         "1.00e6 of 1.00e6 products (100%), 1.00e6/s, 0 s left, 3 hits"},
        {"a narrow terminal loses the rate first",
         {3.7e11, 1e12, 20, 1234},
         60,
         "3.70e11 of 1.00e12 products (37%), 35 s left, 1234 hits"},
        {"then the end of the line", {3.7e11, 1e12, 20, 1234}, 21, "3.70e11 of 1.00e12 p"},
        {"no room at all", {3.7e11, 1e12, 20, 1234}, 1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(progressText(c.figures, c.columns), c.text) << c.name;
        // The text stays at least one column short of the width: at 21 columns it is cut to 20
        // characters. The max keeps the bound at 1 for a width of 0, which no size could be below.
        EXPECT_LT(progressText(c.figures, c.columns).size(), std::max(c.columns, 1u)) << c.name;
    }
}

TEST(ProgressLine, DrawsEachTextOverTheOneBeforeAndClearsWhatIsShown) {
    // The calls return the bytes to write, so one object carries the state from step to step and
    // the order of the checks matters.
    ProgressLine line;
    EXPECT_FALSE(line.shown());
    EXPECT_EQ(line.clear(), "") << "nothing shown, nothing to clear";
    EXPECT_EQ(line.redraw("abcd"), "\rabcd");
    EXPECT_TRUE(line.shown());
    EXPECT_EQ(line.redraw("xy"), "\rxy  ") << "blanks over the rest of the longer text";
    EXPECT_EQ(line.redraw("uvw"), "\ruvw") << "only the text shown now needs covering";
    // A carriage return moves the cursor without erasing, so three blanks cover uvw and the second
    // return leaves the cursor at the line's start.
    EXPECT_EQ(line.clear(), "\r   \r");
    EXPECT_FALSE(line.shown());
    EXPECT_EQ(line.clear(), "");
}

}  // namespace
}  // namespace sweep_command
