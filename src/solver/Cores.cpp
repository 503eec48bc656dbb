// SPDX-License-Identifier: MIT
#include "solver/Cores.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Works out a thread count from the affinity mask and the cgroup CPU quota, falling back on the
// hardware count. On Linux, UsableCores takes the smaller of the mask's count and the quota, which
// CachedCgroupCores keeps under a mutex and CgroupCores gathers by parsing kernel files with
// CoresOfQuota. Elsewhere only the fallback is compiled in.
#define VELTRIX_CGROUPS 1
#include <sched.h>
#endif

namespace veltrix {

// Consumes its own view from the front, each helper cutting off what it read, so anything left at
// the end means a malformed text.
std::optional<int> CoresOfQuota(std::string_view text) {
  auto skipSpace = [&text] {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n' || text.front() == '\t'))
      text.remove_prefix(1);
  };
  auto number = [&text](long long& out) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (error != std::errc{} || end == text.data()) return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return true;
  };
  skipSpace();
  long long quota = 0, period = 0;
  if (text.substr(0, 3) == "max") return std::nullopt;
  // A negative quota, v1's -1, means no limit.
  if (!number(quota) || quota < 0) return std::nullopt;
  skipSpace();
  if (!number(period) || period <= 0) return std::nullopt;
  skipSpace();
  if (!text.empty()) return std::nullopt;
  // Rounds up: 150000 over 100000 gives 249999 / 100000 = 2. The clamp turns a quota of 0 into one
  // core.
  return static_cast<int>(std::clamp<long long>((quota + period - 1) / period, 1, 1 << 16));
}

#ifdef VELTRIX_CGROUPS
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  // A file that can't be opened reads as empty, which CoresOfQuota takes for no quota.
  return in ? text.str() : std::string{};
}

// The tightest quota on the way from the process's cgroup up to the root:
// a parent's quota binds its children too.
std::optional<int> CgroupCores() {
  std::istringstream lines(ReadAll("/proc/self/cgroup"));
  std::optional<int> cores;
  auto take = [&cores](std::optional<int> c) {
    if (c && (!cores || *c < *cores)) cores = c;
  };
  for (std::string line; std::getline(lines, line);) {
    // "0::/path" for v2, "N:cpu,cpuacct:/path" for v1.
    const std::size_t a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1);
    std::string path = line.substr(b + 1);
    const bool v2 = controllers.empty();
    // The added commas make "cpu" match as a whole name, not as part of "cpuacct" or "cpuset".
    const bool v1 = (',' + controllers + ',').find(",cpu,") != std::string::npos;
    if (!v1 && !v2) continue;
    for (;;) {
      if (v2) {
        take(CoresOfQuota(ReadAll("/sys/fs/cgroup" + path + "/cpu.max")));
      } else {
        for (const char* root : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
          const std::string dir = root + path;
          take(CoresOfQuota(ReadAll(dir + "/cpu.cfs_quota_us") + ' ' + ReadAll(dir + "/cpu.cfs_period_us")));
        }
      }
      if (path.empty() || path == "/") break;
      // Climbs one level a turn: "/a/b", "/a", then the empty path, which reads the root's files
      // before the loop ends.
      path.erase(path.find_last_of('/'));
    }
  }
  return cores;
}

// Reading the cgroup's files takes some 50 µs, as long as a small hint's
// whole search: a quota read within the last second stands.
std::optional<int> CachedCgroupCores() {
  static std::mutex lock;
  static std::optional<int> cores;
  static std::chrono::steady_clock::time_point read;
  const std::lock_guard<std::mutex> hold(lock);
  const auto now = std::chrono::steady_clock::now();
  // The clock's epoch stands for never read. An empty result is kept for the second too.
  if (read == std::chrono::steady_clock::time_point{} || now - read > std::chrono::seconds(1)) {
    cores = CgroupCores();
    read = now;
  }
  return cores;
}

}  // namespace
#endif

int UsableCores() {
  int cores = 0;
#ifdef VELTRIX_CGROUPS
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  if (const std::optional<int> quota = CachedCgroupCores())
    cores = cores > 0 ? std::min(cores, *quota) : *quota;
#endif
  if (cores <= 0) cores = static_cast<int>(std::thread::hardware_concurrency());
  // hardware_concurrency may return 0 when the count is unknown.
  return std::max(cores, 1);
}

}  // namespace veltrix
