// The command line of spurplan: the plan file, the --set words over it, what standard output
// shows (the zones, the report at one IF, or the search that checks one IF) and the files to
// write, one option for each row of the outputs' table. Owns the syntax and the usage text; reads
// nothing and opens nothing.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plan/exact.h"

namespace plan_command {

struct Arguments {
    bool help = false;
    bool version = false;
    std::optional<std::string> planFile;
    std::vector<std::string> settings;               // KEY=VALUE, in order
    std::optional<plan::Exact> at;                   // --at IF
    std::optional<plan::Exact> answers;              // --answers IF
    std::map<std::string, std::string> outputFiles;  // by option ("--csv"), its file's name
};

// A command line that cannot be followed, with the sentence saying why.
struct UsageError {
    std::string message;
};

// At most 80 columns wide.
std::string usageText();

std::variant<Arguments, UsageError> parseArguments(const std::vector<std::string>& words);

}  // namespace plan_command
