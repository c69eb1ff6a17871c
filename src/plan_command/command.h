// spurplan's run: the plan read from its file and the --set words, refused or planned, and its
// outputs written, with one error shape: a refusal (status 2) or a failure (status 1) is one
// sentence on standard error, and a refusal writes nothing. Reaches files through the standard
// library on the paths the system under it gives for names.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "core/exit_status.h"
#include "plan_command/arguments.h"

namespace plan_command {

using core::failureStatus;
using core::refusalStatus;

// What the run takes from the system under it.
class CommandSystem {
public:
    virtual ~CommandSystem() = default;
    // The file system's path for a name as the command's words give it.
    virtual std::filesystem::path pathNamed(const std::string& name) = 0;
    // Whether standard output is that file (a regular file it has open).
    virtual bool standardOutputIsTheFile(const std::filesystem::path& file) = 0;
    // Writes a message to standard error.
    virtual void tell(std::string_view message) = 0;
};

// The run of a command line that parsed; its exit status. `standardOutput` takes the zones, the
// report or the search's line, flushed at the end.
int runPlan(const Arguments& arguments, std::ostream& standardOutput, CommandSystem& system);

}  // namespace plan_command
