// How a failed create, open, write or close request comes to its error number: by what the
// media say happened (a full disk, a device missing, busy or not answering, a printer's answer),
// or else by the code of one of two fixed tables they name, an operating-system error code or a
// device-failure code, each table giving the error number of its codes.
#pragma once

#include <cstdint>
#include <optional>

#include "core/error_numbers.h"
#include "results/seam/results_media.h"

namespace results {

// The error number of a request that failed; none for one that was done or interrupted, which
// is no failure. Only a serial port is ever told missing; a printer that cannot be opened is the
// results file's own case (it does not answer).
std::optional<core::ErrorNumber> errorNumberOf(const MediaOutcome& outcome);

// The error number of the failure, from the table its code belongs to.
core::ErrorNumber errorNumberOf(SystemFailure failure);

// The two tables by their codes: an operating-system error code 0 to 18 (any larger code is
// ErrorNumber::unexpectedSystemError), and a device-failure code, of which only the low four
// bits count.
core::ErrorNumber osErrorNumber(std::uint8_t osCode);
core::ErrorNumber criticalErrorNumber(std::uint8_t deviceFailureCode);

}  // namespace results
