// The command line of spurchart: the results file, and the chart's file with its wanted product
// and band. Owns the syntax and the usage text; reads nothing and opens nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "chart/spur_chart.h"

namespace chart {

struct Arguments {
    bool help = false;
    std::string resultsFile;
    std::optional<std::string> chartFile;
    double wantedN = 1;
    double wantedM = 1;
    std::optional<Band> band;
};

// A command line that cannot be followed, with the sentence saying why.
struct UsageError {
    std::string message;
};

extern const std::string_view usageText;

// The arguments after the program's name.
std::variant<Arguments, UsageError> parseArguments(const std::vector<std::string_view>& words);

}  // namespace chart
