// How spurchart's run ends early: one refusal type, thrown where the cause is met and caught once
// in the run, with the exit status and the sentence standard error is told.
#pragma once

#include <string>

namespace chart_command {

inline constexpr int failureStatus = 1;  // a file that could not be written
inline constexpr int refusalStatus = 2;  // the command line or an input it names

struct Refusal {
    int status;
    std::string message;
};

}  // namespace chart_command
