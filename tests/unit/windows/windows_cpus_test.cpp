#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "windows/cpus.h"

namespace windows {
namespace {

JOBOBJECT_CPU_RATE_CONTROL_INFORMATION rateControl(DWORD flags, DWORD rate) {
    JOBOBJECT_CPU_RATE_CONTROL_INFORMATION control{};
    control.ControlFlags = flags;
    control.CpuRate = rate;
    return control;
}

// The rate word with a minimum and a maximum rate, as Windows lays them out: the minimum in its
// low half.
DWORD minMaxRates(WORD minRate, WORD maxRate) { return DWORD{maxRate} << 16 | minRate; }

// A hard cap, or a maximum rate, is a share of the whole machine in hundredths of a percent; a
// part of a CPU still gets a worker of its own.
TEST(WindowsCpus, JobRateCaps) {
    constexpr DWORD enabled = JOB_OBJECT_CPU_RATE_CONTROL_ENABLE;
    constexpr DWORD hardCap = enabled | JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP;
    constexpr DWORD minMax = enabled | 0x10;  // JOB_OBJECT_CPU_RATE_CONTROL_MIN_MAX_RATE
    const struct {
        const char* what;
        JOBOBJECT_CPU_RATE_CONTROL_INFORMATION control;
        unsigned processors;
        std::optional<unsigned> cpus;
    } cases[] = {
        {"no rate control", rateControl(0, 5000), 8, std::nullopt},
        {"a rate without a hard cap", rateControl(enabled, 5000), 8, std::nullopt},
        {"a hard cap not enabled", rateControl(JOB_OBJECT_CPU_RATE_CONTROL_HARD_CAP, 5000), 8,
         std::nullopt},
        {"a weight, no cap", rateControl(enabled | JOB_OBJECT_CPU_RATE_CONTROL_WEIGHT_BASED, 5), 8,
         std::nullopt},
        {"the whole machine", rateControl(hardCap, 10000), 8, 8u},
        {"half of it", rateControl(hardCap, 5000), 8, 4u},
        {"a little more than half", rateControl(hardCap, 5001), 8, 5u},
        {"the smallest rate", rateControl(hardCap, 1), 64, 1u},
        {"no rate at all", rateControl(hardCap, 0), 8, 1u},
        {"a quarter of 15", rateControl(hardCap, 2500), 15, 4u},
        {"a weight, whatever the cap flag",
         rateControl(hardCap | JOB_OBJECT_CPU_RATE_CONTROL_WEIGHT_BASED, 5), 8, std::nullopt},
        {"a maximum rate", rateControl(minMax, minMaxRates(1000, 5000)), 8, 4u},
        {"a maximum rate, a little more", rateControl(minMax, minMaxRates(0, 5001)), 8, 5u},
        {"a maximum rate of all", rateControl(minMax, minMaxRates(2500, 10000)), 8, 8u},
        {"the minimum is no limit", rateControl(minMax, minMaxRates(2500, 7500)), 8, 6u},
        {"a maximum rate not enabled", rateControl(0x10, minMaxRates(0, 2500)), 8, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(jobRateCpus(c.control, c.processors), c.cpus) << c.what;
}

// A process whose threads run in several processor groups has no one mask, and Windows reports 0.
TEST(WindowsCpus, AffinityCpus) {
    EXPECT_EQ(affinityCpus(0b1011, 16), 3u);
    EXPECT_EQ(affinityCpus(~DWORD_PTR{0}, 128), 64u);
    EXPECT_EQ(affinityCpus(0, 128), 128u) << "threads in more than one group";
}

TEST(WindowsCpus, AllowedCpus) {
    EXPECT_EQ(allowedCpus(8, std::nullopt), 8u);
    EXPECT_EQ(allowedCpus(8, 3u), 3u);
    EXPECT_EQ(allowedCpus(2, 6u), 2u);
    EXPECT_EQ(allowedCpus(0, std::nullopt), 1u);
}

// This process's affinity as Windows reports it, and again narrowed to one CPU.
TEST(WindowsCpus, TheAffinityMaskCounts) {
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    ASSERT_TRUE(GetProcessAffinityMask(GetCurrentProcess(), &process, &system));
    EXPECT_EQ(usableCpuCount(), static_cast<unsigned>(std::popcount(std::uint64_t{process})));
    const DWORD_PTR lowest = process & (~process + 1);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), lowest));
    EXPECT_EQ(usableCpuCount(), 1u);
    ASSERT_TRUE(SetProcessAffinityMask(GetCurrentProcess(), process));
}

}  // namespace
}  // namespace windows
