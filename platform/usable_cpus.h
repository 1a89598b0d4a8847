// SPDX-License-Identifier: MIT
// How many CPUs this process may run on: its CPU affinity, bounded by the CPU quota of
// its control group (version 2 "cpu.max" or version 1 "cpu.cfs_quota_us").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zuv {

// The CPUs the calling thread may run on, within the process's CPU quota; at least 1.
int usableCpus();

// A quota as the control-group files give it, in whole CPUs rounded up: "max 100000" or
// "-1" is none; "150000 100000" (version 2) or the quota and the period read apart
// (version 1) give 2.
std::optional<int> cpuQuotaOf(std::string_view quota, std::string_view period = {});

// The CPU quota of the control groups that `cgroupList` (the text of /proc/self/cgroup)
// names, with their file systems under `root` (/sys/fs/cgroup): the smallest of the
// group's own and those of the groups above it, which bound it too. A group that is not
// there under `root` (a container sees its own group at the top) is bounded by those of
// its groups above it that are.
std::optional<int> controlGroupQuota(std::string_view cgroupList, const std::string& root);

}  // namespace zuv
