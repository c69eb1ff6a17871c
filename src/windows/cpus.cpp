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
    return affinityCpus(process, ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS));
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

// JOB_OBJECT_CPU_RATE_CONTROL_MIN_MAX_RATE, and the two rates that then share the word of the
// rate, minimum first; mingw-w64's headers have neither.
constexpr DWORD minMaxRateControl = 0x10;
struct MinMaxRates {
    WORD minRate;
    WORD maxRate;
};

// The rate the job may not exceed: a hard cap, or the maximum rate, which Windows enforces as
// one. A minimum rate only reserves cycles, and a weight shares them out without a limit.
std::optional<std::uint64_t> rateLimit(const JOBOBJECT_CPU_RATE_CONTROL_INFORMATION& control) {
    const DWORD flags = control.ControlFlags;
    if ((flags & JOB_OBJECT_CPU_RATE_CONTROL_ENABLE) == 0) return std::nullopt;
    if ((flags & JOB_OBJECT_CPU_RATE_CONTROL_WEIGHT_BASED) != 0) return std::nullopt;
    if ((flags & JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP) != 0) return control.CpuRate;
    if ((flags & minMaxRateControl) != 0) {
        return std::bit_cast<MinMaxRates>(control.CpuRate).maxRate;
    }
    return std::nullopt;
}

}  // namespace

std::optional<unsigned> jobRateCpus(const JOBOBJECT_CPU_RATE_CONTROL_INFORMATION& control,
                                    unsigned processorCount) {
    const std::optional<std::uint64_t> rate = rateLimit(control);
    if (!rate) return std::nullopt;
    const std::uint64_t cpus = (*rate * processorCount + fullRate - 1) / fullRate;
    return static_cast<unsigned>(
        std::clamp<std::uint64_t>(cpus, 1, processorCount == 0 ? 1 : processorCount));
}

unsigned affinityCpus(DWORD_PTR processMask, unsigned activeProcessors) {
    if (processMask == 0) return activeProcessors;
    return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(processMask)));
}

unsigned allowedCpus(unsigned affinityCount, std::optional<unsigned> cap) {
    const unsigned count = cap ? std::min(affinityCount, *cap) : affinityCount;
    return std::max(1u, count);
}

unsigned usableCpuCount() { return allowedCpus(affinityCount(), jobCap()); }

}  // namespace windows
