/*
 * Turns option texts into values or refusals, with numberOf() accepting a text only when all of it
 * is one finite number and the other two functions building on that.
 */
#include "families/family_options.h"

#include <charconv>
#include <cmath>

namespace families {

std::optional<double> numberOf(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    // Turns -0 into +0 and leaves other values as they are.
    return value + 0.0;
}

std::variant<Product, UsageError> wantedOf(std::string_view pair) {
    const std::size_t comma = pair.find(',');
    // Only the first comma splits: "1,2,3" is refused because "2,3" is not one number.
    const auto n = numberOf(pair.substr(0, comma));
    const auto m =
        comma == std::string_view::npos ? std::nullopt : numberOf(pair.substr(comma + 1));
    if (!n || !m) {
        return UsageError{"--wanted takes N,M, two numbers and a comma, such as 1,1 or 2,-1; not " +
                          std::string(pair)};
    }
    return Product{*n, *m};
}

std::variant<double, UsageError> maxOrderOf(std::string_view text) {
    const auto order = numberOf(text);
    if (!order) return UsageError{"--max-order takes a number, not " + std::string(text)};
    if (*order < 0) return UsageError{"--max-order: K must be 0 or more"};
    return *order;
}

}  // namespace families
