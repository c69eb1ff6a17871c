// The CPUs a program's sweep may run on, as the system under it tells: a header of its own, for
// both entry seams. Linux (src/linux/cpus.cpp) and Windows (src/windows/) each implement it.
#pragma once

namespace platform {

// How many CPUs this process may use, at least 1.
unsigned usableCpuCount();

}  // namespace platform
