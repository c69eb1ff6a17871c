// The settings text after "COM1:" or "COM2:" in a results file name, read into the settings the
// serial port is set up with. Pure: no state, no system call.
#pragma once

#include <optional>
#include <string_view>

#include "results/seam/results_media.h"

namespace results {

// Up to four positional fields, speed, parity (N, E, O, S, M), data bits (5 to 8) and stop bits
// (1, 2), each of which may be left empty, then any of the options RS, CS, DS, CD, LF, PE; fields
// are separated by commas, letters in either case, no blanks. Returns nothing for a text that
// does not follow this.
std::optional<SerialSettings> parseSerialSettings(std::string_view text);

}  // namespace results
