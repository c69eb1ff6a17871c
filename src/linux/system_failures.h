// Which code of the two error tables a failure of Linux stands for, so that the results media
// answer in the results output's terms and no errno leaves the platform.
#pragma once

#include "linux/files.h"
#include "results/seam/results_media.h"

namespace platform {

// The code the errno a failed request left stands for; an errno without its own entry is the
// operating-system code for any other failure.
results::SystemFailure systemFailureOf(int errorValue);

// The media's outcome of a request this platform made.
results::MediaOutcome mediaOutcomeOf(const RequestOutcome& outcome);

}  // namespace platform
