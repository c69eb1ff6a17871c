// Which code of the two error tables a GetLastError value stands for. The tables' codes come
// from DOS, whose error codes Windows kept: 0 to 18 are the DOS error codes themselves, and 19 to
// 31 the DOS device-failure codes 0 to 12 moved up by 19.
#pragma once

#include <windows.h>

#include "results/seam/results_media.h"
#include "windows/files.h"

namespace windows {

// The code of the failure; one without an entry of its own is the operating-system code for any
// other failure.
results::SystemFailure systemFailureOf(DWORD error);

// The media's outcome of a request this platform made.
results::MediaOutcome mediaOutcomeOf(const RequestOutcome& outcome);

// A write that failed for want of room: a full disk, or the largest file size reached.
bool meansDiskFull(DWORD error);

}  // namespace windows
