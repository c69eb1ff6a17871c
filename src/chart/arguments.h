// The command line of spurchart: the results file, the table's and the charts' options and the
// files to write. Owns the syntax and the usage text; reads nothing and opens nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart/chart_frame.h"
#include "chart/number_style.h"
#include "chart/survey.h"
#include "core/usage_error.h"

namespace chart {

struct Arguments {
    bool help = false;
    bool version = false;
    std::string resultsFile;
    std::optional<std::string> svgFile;
    std::optional<std::string> htmlFile;
    std::optional<std::string> csvFile;
    std::optional<std::string> levelsFile;
    Product wanted;
    std::optional<double> maxOrder;
    std::optional<double> below;
    std::optional<double> guard;
    std::optional<Band> band;
    Across across = Across::automatic;
    Digits digits = Digits::shortest;
};

using UsageError = core::UsageError;

// At most 80 columns wide.
extern const std::string_view usageText;

// The arguments after the program's name; a usage error carries usageText.
std::variant<Arguments, UsageError> parseArguments(const std::vector<std::string_view>& words);

// The value of --wanted, N,M, or the sentence refusing it; spursweep takes it the same way.
std::variant<Product, UsageError> wantedOf(std::string_view pair);

// The value of --max-order, K, a number 0 or more, or the sentence refusing it.
std::variant<double, UsageError> maxOrderOf(std::string_view text);

}  // namespace chart
