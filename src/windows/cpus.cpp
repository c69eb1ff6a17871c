/*
 * Takes the smaller of two limits, the bits set in the process's affinity mask and the job's hard
 * rate cap turned into whole processors, and never answers less than 1.
 */
#include "windows/cpus.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace windows {

namespace {

// The whole machine's cycles, in the units of a job's CPU rate.
constexpr std::uint64_t fullRate = 10000;

unsigned affinityCount() {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system)) return 1;
    // The mask is 0 when the process has threads in several processor groups; allowedCpus() raises
    // that to 1.
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
}

std::optional<unsigned> jobCap() {
    JOBOBJECT_CPU_RATE_CONTROL_INFORMATION control{};
    // A null job handle asks about the job this process runs in; outside any, the call fails.
    if (!::QueryInformationJobObject(nullptr, JobObjectCpuRateControlInformation, &control,
                                     sizeof control, nullptr)) {
        return std::nullopt;
    }
    return jobRateCpus(control, ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
}

}  // namespace

std::optional<unsigned> jobRateCpus(const JOBOBJECT_CPU_RATE_CONTROL_INFORMATION& control,
                                    unsigned processorCount) {
    constexpr DWORD hardCap =
        JOB_OBJECT_CPU_RATE_CONTROL_ENABLE | JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP;
    // CpuRate shares a union with the weight, so it is a rate only when both flags are set.
    if ((control.ControlFlags & hardCap) != hardCap) return std::nullopt;
    // Rounds up: a rate of 2500 on 6 processors gives (15000 + 9999) / 10000 = 2.
    const std::uint64_t cpus =
        (control.CpuRate * std::uint64_t{processorCount} + fullRate - 1) / fullRate;
    // With 0 processors the upper bound becomes 1, since clamp needs low <= high.
    return static_cast<unsigned>(
        std::clamp<std::uint64_t>(cpus, 1, processorCount == 0 ? 1 : processorCount));
}

unsigned allowedCpus(unsigned affinityCount, std::optional<unsigned> cap) {
    const unsigned count = cap ? std::min(affinityCount, *cap) : affinityCount;
    return std::max(1u, count);
}

unsigned usableCpuCount() { return allowedCpus(affinityCount(), jobCap()); }

}  // namespace windows
