/*
 * Turns a search's running figures into one line of text that fits the terminal, and makes the
 * bytes that draw it in place. The text depends on the figures and width alone; ProgressLine
 * remembers just the length last drawn, so that a later redraw or clear knows how much to blank.
 * The caller must write the returned bytes in order, or that length no longer matches the screen.
 */
#include "sweep_command/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sweep_command {

namespace {

// Up to 99999 in digits; beyond, three significant digits and the power of ten: "3.70e11".
std::string amountText(double amount) {
    if (amount < 1e5) return std::to_string(static_cast<std::uint64_t>(amount));
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", amount);
    std::string shown(text);  // "3.70e+11"
    const std::size_t sign = shown.find("e+");
    if (sign == std::string::npos) return shown;
    // The exponent comes with at least two digits: "1.00e+05" loses its plus and zero to become
    // "1.00e5".
    std::size_t digits = sign + 2;
    while (digits + 1 < shown.size() && shown[digits] == '0') ++digits;
    return shown.substr(0, sign + 1) + shown.substr(digits);
}

// "42 s", "5 min 12 s", "3 h 20 min".
std::string durationText(double seconds) {
    // Rounded up, so a fraction of a second left still reads "1 s"; 59.2 becomes 60 and reads "1
    // min 0 s".
    const auto whole = static_cast<std::uint64_t>(std::ceil(seconds));
    if (whole < 60) return std::to_string(whole) + " s";
    if (whole < 3600)
        return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
    return std::to_string(whole / 3600) + " h " + std::to_string(whole % 3600 / 60) + " min";
}

std::string hitsText(std::uint64_t hits) {
    return std::to_string(hits) + (hits == 1 ? " hit" : " hits");
}

}  // namespace

std::string progressText(const ProgressFigures& figures, unsigned columns) {
    // At least 1, so the percentage never divides by zero; done is then held within a total that
    // is only an estimate.
    const double total = std::max(figures.productsTotal, 1.0);
    const double done = std::clamp(figures.productsDone, 0.0, total);
    const int percent = static_cast<int>(std::floor(100 * done / total));
    const std::string count = amountText(done) + " of " + amountText(total) + " products (" +
                              std::to_string(percent) + "%)";
    std::string rate;
    std::string left;
    if (done > 0 && figures.secondsElapsed > 0) {
        const double perSecond = done / figures.secondsElapsed;
        rate = ", " + amountText(perSecond) + "/s";
        left = ", " + durationText((total - done) / perSecond) + " left";
    }
    const std::string hits = ", " + hitsText(figures.hits);
    // Widths 0 and 1 leave no room; a bare subtraction would wrap at 0.
    const std::size_t room = columns > 1 ? columns - 1 : 0;
    std::string text = count + rate + left + hits;
    if (text.size() > room) text = count + left + hits;
    if (text.size() > room) text.resize(room);
    return text;
}

std::string ProgressLine::redraw(std::string_view text) {
    std::string bytes = "\r";
    bytes += text;
    if (shownLength_ > text.size()) bytes.append(shownLength_ - text.size(), ' ');
    shownLength_ = text.size();
    return bytes;
}

std::string ProgressLine::clear() {
    if (!shown()) return {};
    std::string bytes = "\r";
    bytes.append(shownLength_, ' ');
    bytes += '\r';
    shownLength_ = 0;
    return bytes;
}

}  // namespace sweep_command
