// The error numbers and how a failure reaches the user: the two tables that turn
// operating-system error codes and device-failure codes into error numbers, the one-row error
// report on the screen, and a short English explanation of each error number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "textio/fatal_error.h"

namespace textio {

class Console;
class ResultsFile;

// The error number of an operating-system error code (0 to 18; any larger code is 51).
std::uint16_t osErrorNumber(std::uint8_t osCode);

// The error number of a device-failure code; only its low four bits count.
std::uint16_t criticalErrorNumber(std::uint8_t deviceFailureCode);

// The error number of a failed create, write or close request.
std::uint16_t errorNumberOf(const platform::SystemFailure& failure);

// "Error", the number text of the error number, " at pgm-ctr:", the number text of the site:
// "Error 64  at pgm-ctr: 300 ".
std::string reportText(const FatalError& failure);

// What the error number means, in a few plain words ("path not found", "disk full").
std::string_view errorExplanation(std::uint16_t errorNumber);

// The report at the left edge of the row below the cursor, in white; then the results file, if
// open, is closed without a word about how the close went. Ending the process is the caller's.
void fatalError(Console& console, ResultsFile& results, const FatalError& failure);

}  // namespace textio
