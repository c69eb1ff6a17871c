// A plan from its TOML file and the command line's --set KEY=VALUE words: its one band [rf] or its
// [[band]] tables, every key checked against the key tables, each number read as the decimal
// written, the levels and filter files read through the caller, and every refusal one sentence
// naming the file, the line and column or the --set word, the band and the key.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plan/plan.h"

namespace plan_command {

// The plan file as read: its name as the messages give it, and its bytes.
struct PlanText {
    std::string name;
    std::string text;
};

// A file a key of the plan names (mixer.levels, filters.rf): the name as written, and whether it
// came from the plan file (relative to it) or from a --set word (relative to where the program
// runs).
struct NamedInput {
    std::string name;
    bool inPlanFile;
};

// The bytes of such a file, or the words saying why they cannot be had (after "cannot read
// NAME: ").
struct InputBytes {
    std::optional<std::string> bytes;
    std::string problem;
};
using InputReader = std::function<InputBytes(const NamedInput&)>;

// A refusal: the sentence, with what it concerns.
struct PlanRefusal {
    std::string message;
};

// Where the file names and the --set words name a plan, with the files it reads.
struct PlanReading {
    plan::Plan plan;
    std::vector<NamedInput> inputs;  // the levels and filter files read
};

// The plan of the file (if any) with each --set word's KEY=VALUE over it, in order.
std::variant<PlanReading, PlanRefusal> readPlan(const std::optional<PlanText>& file,
                                                const std::vector<std::string>& settings,
                                                const InputReader& readInput);

// Whether `word` is KEY=VALUE with KEY a plan's key; the refusal naming it otherwise.
std::optional<std::string> settingProblem(const std::string& word);

}  // namespace plan_command
