// The command line of spursweep: the nine answers, where the output goes, and whether it is the
// results file, the family table or a scan. Owns the syntax, the usage and the help text; reads
// nothing and opens nothing.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "families/survey.h"
#include "sweep_command/answers.h"

namespace sweep_command {

inline constexpr std::string_view standardOutputName = "-";

// A scan's order columns run from 1 to K: 5 unless --max-order gives K, up to 100.
inline constexpr int scanOrdersUnlessGiven = 5;
inline constexpr int mostScanOrders = 100;

// --vary NAME FROM TO STEP as typed, NAME one of scanNames.
struct VaryArguments {
    std::string name;
    std::string from;
    std::string to;
    std::string step;
};

struct SweepArguments {
    AnswerTexts answers;
    std::string output{standardOutputName};  // a file's name, or "-" for standard output
    bool table = false;
    std::optional<VaryArguments> vary;
    families::Product wanted;        // 1,1 unless given
    std::optional<double> maxOrder;  // with --vary, a whole number from 1 to mostScanOrders
};

// The text --help or --version asks for, for standard output.
struct Reply {
    std::string text;
};

// A command line that cannot be followed: the sentence saying why, naming the argument, and
// the usage.
struct UsageError {
    std::string message;
    std::string usage;
};

using CommandLine = std::variant<SweepArguments, Reply, UsageError>;

// The words after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& words);

}  // namespace sweep_command
