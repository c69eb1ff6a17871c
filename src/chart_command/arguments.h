// The command line of spurchart: the results file, the table's and the charts' options and the
// files to write. Owns the syntax and the usage text; reads nothing and opens nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "drawing/picture_layout.h"
#include "families/family_options.h"
#include "families/number_style.h"
#include "families/survey.h"

namespace chart_command {

struct Arguments {
    bool help = false;
    bool version = false;
    std::string resultsFile;
    std::optional<std::string> svgFile;
    std::optional<std::string> htmlFile;
    std::optional<std::string> csvFile;
    std::optional<std::string> levelsFile;
    families::Product wanted;
    std::optional<double> maxOrder;
    std::optional<double> below;
    std::optional<double> guard;
    std::optional<drawing::Band> band;
    drawing::Across across = drawing::Across::automatic;
    families::Digits digits = families::Digits::shortest;
};

using families::UsageError;

// At most 80 columns wide.
extern const std::string_view usageText;

// The arguments after the program's name.
std::variant<Arguments, UsageError> parseArguments(const std::vector<std::string_view>& words);

}  // namespace chart_command
