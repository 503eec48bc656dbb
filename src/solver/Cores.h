// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string_view>

namespace veltrix {

// How many cores this process may keep busy at once: the processors its
// affinity mask allows (what `taskset` sets), cut to its cgroup's CPU quota
// where one is set (a container's --cpus, systemd's CPUQuota), rounded up.
// At least 1. The hint and the atlas take their threads from it:
// std::thread::hardware_concurrency() counts the machine's processors,
// not those the process may use.
int UsableCores();

// The cores a cgroup quota grants: cgroup v2's cpu.max ("max 100000",
// "150000 100000"), or v1's quota and period (cpu.cfs_quota_us, -1 for
// none, and cpu.cfs_period_us) written the same way; nothing for no quota
// or a text that is neither.
std::optional<int> CoresOfQuota(std::string_view cpuMax);

}  // namespace veltrix
