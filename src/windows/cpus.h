// How many CPUs this process may use: those of its affinity mask, fewer when the job object it
// runs in caps its CPU rate. The arithmetic on the job's record is pure and tested directly;
// usableCpuCount() asks the system.
#pragma once

#include <windows.h>

#include <optional>

namespace windows {

// The CPUs a job's rate control allows, rounded up, at least 1: its hard cap, or its maximum
// rate where it has a minimum and a maximum, is a share of all `processorCount` processors of the
// machine, in hundredths of a percent. Nothing for no such limit (a weight, or none enabled).
std::optional<unsigned> jobRateCpus(const JOBOBJECT_CPU_RATE_CONTROL_INFORMATION& control,
                                    unsigned processorCount);

// The CPUs of a process's affinity mask; every active processor of the machine for a mask of 0,
// which is what Windows reports for a process whose threads run in more than one processor group.
unsigned affinityCpus(DWORD_PTR processMask, unsigned activeProcessors);

// The CPUs of the affinity mask, no more than the cap; at least 1.
unsigned allowedCpus(unsigned affinityCount, std::optional<unsigned> cap);

// allowedCpus() of this process as Windows describes it now.
unsigned usableCpuCount();

}  // namespace windows
