// How a failure reaches the user: the one-row error report, "Error", the number
// text of the error number, " at pgm-ctr:" and the number text of the failing site.
#pragma once

#include <string>
#include <string_view>

#include "core/fatal_error.h"

namespace results {

class ResultsFile;

// "Error", the number text of the error number, " at pgm-ctr:", the number text of the site:
// "Error 64  at pgm-ctr: 300 ".
std::string reportText(const core::FatalError& failure);

// The report with what it means, for standard error, where it outlasts the program's screen:
// "Error 61  at pgm-ctr: 232 - disk full".
std::string explainedReport(const core::FatalError& failure, std::string_view explanation);

// The report with what its error number means, after what it concerns where there is one, as
// the command programs tell a failure: "out.txt: Error 61  at pgm-ctr: 250 - disk full".
std::string failureMessage(const core::FatalError& failure, std::string_view subject = {});

// What the user needs to act on the report, once the terminal is back: what the error number
// means, and the results file's target when one of its requests failed ("path not found:
// "nodir/x.txt"", "device I/O error: LPT2: (/dev/lp1)").
std::string explanationOf(const core::FatalError& failure, const ResultsFile& results);

}  // namespace results
