// What the command line asks spursweep to run, made ready from its arguments: the search, its
// family table or a scan; and the run of it. Between the two the entry point opens the output.
#pragma once

#include <string>
#include <variant>

#include "sweep/sweep_records.h"
#include "sweep_command/arguments.h"
#include "sweep_command/command_scan.h"
#include "sweep_command/command_search.h"
#include "sweep_command/command_table.h"

namespace sweep_command {

using Command = std::variant<sweep::SearchParameters, TableRequest, ScanRequest>;

// A command line whose run cannot start: what standard error is told, and the exit status.
struct Refusal {
    int status;
    std::string message;
};

// The answers read as typed; an answer too large for a Single is its error 6 (status 1), named,
// but for the ones a scan varies, whose values it gives. A scan that cannot be run is refused
// with status 2.
std::variant<Command, Refusal> commandOf(const SweepArguments& arguments);

Ending runCommand(const Command& command, const SearchOutput& output, SearchMachine& machine,
                  unsigned usableCpus);

}  // namespace sweep_command
