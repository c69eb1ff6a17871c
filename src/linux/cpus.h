// How many CPUs this process may use: the CPUs of its affinity mask, fewer when a cgroup CPU
// quota (v2 cpu.max, or v1 cfs quota and period) allows less. The arithmetic on the kernel's
// texts is pure and tested directly; usableCpuCount() asks the system.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The CPUs a quota of `quota` microseconds per `period` allows, rounded up, at least 1; nothing
// for no quota ("max", a negative quota, or text that is not a number).
std::optional<unsigned> quotaCpus(std::string_view quota, std::string_view period);

// The same for the text of a cgroup v2 cpu.max file: "max 100000" or "150000 100000".
std::optional<unsigned> cpuMaxCpus(std::string_view cpuMax);

// The cgroup paths in the text of /proc/self/cgroup: the v2 one ("0::/path") and the v1 one of
// the cpu controller ("4:cpu,cpuacct:/path"); empty where there is none.
struct CgroupPaths {
    std::string unified;
    std::string cpuController;
};
CgroupPaths cgroupPathsOf(std::string_view procSelfCgroup);

// The CPUs of the affinity mask, no more than the tightest quota; at least 1.
unsigned allowedCpus(unsigned affinityCount, std::optional<unsigned> quota);

// allowedCpus() of this process as the kernel describes it now.
unsigned usableCpuCount();

}  // namespace platform
