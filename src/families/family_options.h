// The words of the command line that choose the families, as both companions take them: the
// wanted product (--wanted N,M), the largest order kept (--max-order K), and the numbers they
// are written in; each read or refused with the sentence saying why.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "families/survey.h"

namespace families {

// A command line that cannot be followed, with the sentence saying why.
struct UsageError {
    std::string message;
};

// A finite decimal number written whole, such as "-2.5" or "1e3"; nothing for any other text.
std::optional<double> numberOf(std::string_view text);

// The value of --wanted, N,M, or the sentence refusing it.
std::variant<Product, UsageError> wantedOf(std::string_view pair);

// The value of --max-order, K, a number 0 or more, or the sentence refusing it.
std::variant<double, UsageError> maxOrderOf(std::string_view text);

}  // namespace families
