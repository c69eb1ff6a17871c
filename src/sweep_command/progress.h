// The progress line of a long search, for a terminal on standard error: what it says (products
// done of the total, the rate, the time left, the hits so far) within the terminal's width, and
// the bytes that draw it over the line before and clear it at the end. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sweep_command {

struct ProgressFigures {
    double productsDone;
    double productsTotal;
    double secondsElapsed;
    std::uint64_t hits;
};

// At most `columns` - 1 characters, so that the terminal never wraps the line: for example
// "3.70e11 of 1.00e12 products (37%), 1.85e10/s, 20 s left, 1234 hits". The rate and the time
// left wait for the first products; a narrow terminal loses the rate, then the end of the line.
std::string progressText(const ProgressFigures& figures, unsigned columns);

// A line drawn again and again in place: each text over the one before, the cursor after it.
class ProgressLine {
public:
    // Carriage return, the text, and blanks over what is left of a longer text before.
    std::string redraw(std::string_view text);
    // Carriage return, blanks over the text, carriage return; nothing when none is shown.
    std::string clear();
    bool shown() const { return shownLength_ > 0; }

private:
    std::size_t shownLength_ = 0;
};

}  // namespace sweep_command
