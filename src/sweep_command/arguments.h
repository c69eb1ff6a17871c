// The command line of spursweep: the nine answers, and where the results file goes. Owns the
// syntax, the usage and the help text; reads nothing and opens nothing.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "sweep_command/answers.h"

namespace sweep_command {

inline constexpr std::string_view standardOutputName = "-";

struct SweepArguments {
    AnswerTexts answers;
    std::string output{standardOutputName};  // a file's name, or "-" for standard output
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
