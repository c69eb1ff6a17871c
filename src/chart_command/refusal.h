// How spurchart's run ends early: one refusal type, thrown where the cause is met and caught once
// in the run, with the exit status and the sentence standard error is told.
#pragma once

#include <string>

#include "core/exit_status.h"

namespace chart_command {

using core::failureStatus;  // a file that could not be written
using core::refusalStatus;  // the command line or an input it names

struct Refusal {
    int status;
    std::string message;
};

}  // namespace chart_command
