/*
 * Works out the process's CPU count from its affinity mask and its cgroup quotas. The cgroup paths
 * come from /proc/self/cgroup; each path is then walked up to the root, and the tightest quota met
 * on the way, v2 or v1, caps the affinity count. A file that cannot be read yields empty text,
 * which parses as no quota, so a system without cgroups falls back to the affinity mask alone.
 */
#include "linux/cpus.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

// Only trailing blanks and line ends are dropped, as kernel files end in a newline. The rest must
// be a number to its last character: "max", empty text and a value too large for long long all
// give nothing.
std::optional<long long> wholeNumber(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// An absent value means no limit, so it never wins over a present one.
std::optional<unsigned> tighter(std::optional<unsigned> a, std::optional<unsigned> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

std::string fileText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

unsigned affinityCount() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // If the mask cannot be read, the count falls back to one CPU.
    if (::sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return static_cast<unsigned>(CPU_COUNT(&set));
}

// A quota set on any cgroup from the process's own up to the root limits it.
template <class QuotaAt>
std::optional<unsigned> tightestOnTheWayUp(std::string path, QuotaAt quotaAt) {
    std::optional<unsigned> tightest;
    for (;;) {
        tightest = tighter(tightest, quotaAt(path));
        if (path.empty() || path == "/") return tightest;
        const std::size_t slash = path.find_last_of('/');
        // "/a/b" becomes "/a", then "/". The leading slash is kept so that the root itself is
        // still asked before the loop ends.
        path.erase(slash == 0 ? 1 : slash);
    }
}

}  // namespace

std::optional<unsigned> quotaCpus(std::string_view quota, std::string_view period) {
    const auto quotaValue = wholeNumber(quota);
    const auto periodValue = wholeNumber(period);
    if (!quotaValue || !periodValue || *quotaValue <= 0 || *periodValue <= 0) return std::nullopt;
    // Rounds up: 150000 per 100000 gives 249999 / 100000 = 2. The clamp below also keeps the
    // result within unsigned.
    const long long cpus = (*quotaValue + *periodValue - 1) / *periodValue;
    return static_cast<unsigned>(std::clamp<long long>(cpus, 1, 1 << 20));
}

std::optional<unsigned> cpuMaxCpus(std::string_view cpuMax) {
    const std::size_t blank = cpuMax.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    return quotaCpus(cpuMax.substr(0, blank), cpuMax.substr(blank + 1));
}

CgroupPaths cgroupPathsOf(std::string_view procSelfCgroup) {
    CgroupPaths paths;
    while (!procSelfCgroup.empty()) {
        const std::size_t end = procSelfCgroup.find('\n');
        const std::string_view line = procSelfCgroup.substr(0, end);
        procSelfCgroup.remove_prefix(end == std::string_view::npos ? procSelfCgroup.size()
                                                                   : end + 1);
        // hierarchy-id:controller-list:path
        const std::size_t first = line.find(':');
        // When no first colon was found, first + 1 wraps to 0, so this search is still valid; the
        // next line then skips the record.
        const std::size_t second = line.find(':', first + 1);
        if (first == std::string_view::npos || second == std::string_view::npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const std::string_view path = line.substr(second + 1);
        if (line.substr(0, first) == "0" && controllers.empty()) {
            paths.unified = path;
            continue;
        }
        std::string_view rest = controllers;
        while (!rest.empty()) {
            const std::size_t comma = rest.find(',');
            // Names are compared whole, so "cpuacct" or "cpuset" is not taken for "cpu".
            if (rest.substr(0, comma) == "cpu") paths.cpuController = path;
            rest.remove_prefix(comma == std::string_view::npos ? rest.size() : comma + 1);
        }
    }
    return paths;
}

unsigned allowedCpus(unsigned affinityCount, std::optional<unsigned> quota) {
    const unsigned count = quota ? std::min(affinityCount, *quota) : affinityCount;
    return std::max(1u, count);
}

unsigned usableCpuCount() {
    const CgroupPaths paths = cgroupPathsOf(fileText("/proc/self/cgroup"));
    std::optional<unsigned> quota;
    if (!paths.unified.empty()) {
        quota = tighter(quota, tightestOnTheWayUp(paths.unified, [](const std::string& path) {
                            return cpuMaxCpus(fileText("/sys/fs/cgroup" + path + "/cpu.max"));
                        }));
    }
    if (!paths.cpuController.empty()) {
        // The v1 controller may be mounted under either name. Both are tried, and one that does
        // not exist adds no limit.
        for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
            quota = tighter(quota,
                            tightestOnTheWayUp(paths.cpuController, [&](const std::string& path) {
                                const std::string folder = mount + path;
                                return quotaCpus(fileText(folder + "/cpu.cfs_quota_us"),
                                                 fileText(folder + "/cpu.cfs_period_us"));
                            }));
        }
    }
    return allowedCpus(affinityCount(), quota);
}

}  // namespace platform
