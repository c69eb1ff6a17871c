// What spurplan writes: the texts of standard output (the zones, the report at one IF, the
// search that checks one IF) and the table of file outputs, one row an option with its writer.
// A chart adds a row; the command line, the usage, the check that no output is an input and the
// writing all read the table.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "plan/exact.h"
#include "plan/plan.h"
#include "plan/zones.h"

namespace plan_command {

// What every output is written from.
struct PlanRun {
    const plan::Plan& plan;
    const plan::PlanAnswer& answer;
    std::string title;              // the plan file's name as given, or "--set" without one
    std::optional<plan::Exact> at;  // the IF of --at, for a chart's slice
};

// Writes the whole output to `out`; a failure of the stream is the caller's to find.
using OutputWriter = void (*)(std::ostream& out, const PlanRun& run);

struct FileOutput {
    std::string_view option;  // "--csv"
    std::string_view what;    // "CSV", as a failure's message names it
    std::string_view help;    // the usage's words for it, at most 58 columns
    OutputWriter write;
};

// In the order the usage lists them and the files are written.
std::span<const FileOutput> fileOutputs();

// The zones under the header line "IF from, IF to, width, closed below by, closed above by".
std::string zonesTable(const PlanRun& run);

// The spurs that count at one IF of the range, worst first, under a header, then "clean" or
// "K spurs count".
std::string reportAt(const PlanRun& run, const plan::Exact& intermediate);

// The spursweep command line of the grid search of each band at one IF of the range.
std::string answersLines(const PlanRun& run, const plan::Exact& intermediate);

}  // namespace plan_command
