// The CPUs of both entry seams on Windows, in a file of its own so that a program that takes
// only one of them links nothing of the other.
#include "platform_seam/usable_cpus.h"

#include "windows/cpus.h"

namespace platform {

unsigned usableCpuCount() { return windows::usableCpuCount(); }

}  // namespace platform
