// How a failed create, write or close request comes to its error number: the errno Linux
// answered stands for a code of one of two fixed tables, an operating-system error code or a
// device-failure code, and each table gives the error number of its codes.
#pragma once

#include <cstdint>

#include "core/error_numbers.h"

namespace results {

// The error number of the errno a failed request left; an errno without its own entry is
// ErrorNumber::unexpectedSystemError.
core::ErrorNumber errorNumberOfErrno(int errorValue);

// The two tables by their codes, for the codes no errno stands for as well: an operating-system
// error code 0 to 18 (any larger code is ErrorNumber::unexpectedSystemError), and a
// device-failure code, of which only the low four bits count.
core::ErrorNumber osErrorNumber(std::uint8_t osCode);
core::ErrorNumber criticalErrorNumber(std::uint8_t deviceFailureCode);

}  // namespace results
