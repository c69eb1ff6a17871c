/*
 * Checks the way from cgroup texts to a number of usable CPUs, on texts given here, so the limits
 * of the machine running the tests play no part. One function finds the cgroup paths, two turn a
 * quota and its period into whole CPUs, and the last combines that with the affinity count. An
 * empty optional means no limit throughout, also where a text is missing or malformed.
 */
#include "linux/cpus.h"

#include <gtest/gtest.h>

namespace {

using platform::allowedCpus;
using platform::cgroupPathsOf;
using platform::cpuMaxCpus;
using platform::quotaCpus;

// Quota over period, rounded up: 150000 / 100000 is 1.5 and gives 2, and even 1 / 100000 gives 1.
// A period of 0 counts as no limit rather than being divided by.
TEST(CpuQuotaTest, CpuMaxTexts) {
    const struct {
        const char* text;
        std::optional<unsigned> cpus;
    } cases[] = {
        {"max 100000\n", std::nullopt}, {"200000 100000\n", 2u},
        {"150000 100000\n", 2u},  // a part of a CPU still gets a worker of its own
        {"50000 100000", 1u},           {"1 100000", 1u},
        {"600000 100000", 6u},          {"", std::nullopt},
        {"100000", std::nullopt},       {"abc 100000", std::nullopt},
        {"100000 0", std::nullopt},     {"-1 100000", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cpuMaxCpus(c.text), c.cpus) << '"' << c.text << '"';
}

// The same rounding with the two numbers in separate texts: 250000 / 100000 gives 3. A quota of -1
// means no limit.
TEST(CpuQuotaTest, CfsQuotaAndPeriodTexts) {
    const struct {
        const char* quota;
        const char* period;
        std::optional<unsigned> cpus;
    } cases[] = {
        {"-1\n", "100000\n", std::nullopt}, {"400000\n", "100000\n", 4u},
        {"250000\n", "100000\n", 3u},       {"", "", std::nullopt},  // no such files
        {"100000\n", "", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(quotaCpus(c.quota, c.period), c.cpus) << c.quota << " / " << c.period;
    }
}

// The smaller of the two, but at least 1, even for an affinity count of 0.
TEST(CpuQuotaTest, TheTighterOfAffinityAndQuota) {
    const struct {
        unsigned affinity;
        std::optional<unsigned> quota;
        unsigned cpus;
    } cases[] = {
        {6, std::nullopt, 6}, {6, 2u, 2}, {2, 8u, 2}, {0, std::nullopt, 1}, {4, 4u, 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allowedCpus(c.affinity, c.quota), c.cpus)
            << c.affinity << " in the mask, quota " << c.quota.value_or(0);
    }
}

// Controller names must match whole: cpuacct and cpuset are not cpu. An empty path means no such
// line, while "/" is the root group.
TEST(CgroupPathsTest, UnifiedAndCpuControllerLines) {
    const struct {
        const char* text;
        const char* unified;
        const char* cpu;
    } cases[] = {
        {"0::/user.slice/session-2.scope\n", "/user.slice/session-2.scope", ""},
        {"12:cpu,cpuacct:/docker/abc\n1:name=systemd:/docker/abc\n0::/\n", "/", "/docker/abc"},
        {"2:cpuacct:/a\n1:cpu:/b\n", "", "/b"},
        {"3:cpuset:/x\n", "", ""},
        {"", "", ""},
        {"garbage\n", "", ""},
    };
    for (const auto& c : cases) {
        const platform::CgroupPaths paths = cgroupPathsOf(c.text);
        EXPECT_EQ(paths.unified, c.unified) << c.text;
        EXPECT_EQ(paths.cpuController, c.cpu) << c.text;
    }
}

}  // namespace
