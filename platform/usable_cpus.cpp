// SPDX-License-Identifier: MIT
// CPUs usable by this process: affinity and control-group quota.
#include "platform/usable_cpus.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zuv {

namespace {

// Finds how many CPUs the process can use by taking the smaller of its affinity count and its
// control-group quota. The group list is split into lines, each group's folder and those above it
// are read for quota files, and the numbers found become whole CPUs. A missing or unreadable value
// is an empty optional throughout, so it drops out of the minimum instead of lowering it. Affinity
// is asked on each call, while the quota is kept from the first.
std::optional<long long> numberIn(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  long long v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return v;
}

// A file that can't be opened gives an empty line, which numberIn then rejects, so an absent group
// folder simply has no quota.
std::string firstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

std::optional<int> smaller(std::optional<int> a, std::optional<int> b) {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// The quota of the group at `mount` + `path` and of each group above it: `quotaIn` reads
// one group's folder.
template <typename QuotaIn>
std::optional<int> quotaUpFrom(const std::string& mount, std::string path, QuotaIn&& quotaIn) {
  std::optional<int> quota;
  for (;;) {
    // For "/a/b" this reads mount/a/b, then mount/a, then mount itself: the path is cut at its
    // last slash until it is empty.
    quota = smaller(quota, quotaIn(mount + path));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || path.empty()) return quota;
    path.resize(slash);
  }
}

std::optional<int> versionTwoQuota(const std::string& dir) { return cpuQuotaOf(firstLineOf(dir + "/cpu.max")); }

std::optional<int> versionOneQuota(const std::string& dir) {
  const std::string quota = firstLineOf(dir + "/cpu.cfs_quota_us");
  // The emptiness check comes first because a missing quota file says nothing, whatever the period
  // file holds.
  return quota.empty() ? std::nullopt : cpuQuotaOf(quota, firstLineOf(dir + "/cpu.cfs_period_us"));
}

int affinityCpus() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  // Should the call fail, the count falls through to the hardware's, which may be 0 when unknown
  // and is then raised to 1.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, int(std::thread::hardware_concurrency()));
}

}  // namespace

std::optional<int> controlGroupQuota(std::string_view cgroupList, const std::string& root) {
  std::optional<int> quota;
  std::stringstream lines{std::string(cgroupList)};
  for (std::string line; std::getline(lines, line);) {
    // "ID:CONTROLLERS:PATH"; version 2 has ID 0 and no controllers.
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1), path = line.substr(second + 1);
    if (path.find("..") != std::string::npos) continue;
    if (controllers.empty()) quota = smaller(quota, quotaUpFrom(root, path, versionTwoQuota));
    std::stringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');) {
      if (name != "cpu") continue;
      // Given "cpu,cpuacct", both root/cpu,cpuacct and root/cpu are tried; the one that doesn't
      // exist adds nothing.
      for (const std::string& mount : {root + "/" + controllers, root + "/cpu"})
        quota = smaller(quota, quotaUpFrom(mount, path, versionOneQuota));
    }
  }
  return quota;
}

std::optional<int> cpuQuotaOf(std::string_view quota, std::string_view period) {
  if (period.empty()) {
    const size_t space = quota.find(' ');
    if (space != std::string_view::npos) {
      period = quota.substr(space + 1);
      quota = quota.substr(0, space);
    }
  }
  const std::optional<long long> q = numberIn(quota), p = numberIn(period.empty() ? "100000" : period);
  if (!q || !p || *q <= 0 || *p <= 0) return std::nullopt;  // "max", -1: no quota
  // Rounds up: 150000 / 100000 is 1 with a remainder, so 2. The upper bound keeps a huge quota
  // within int.
  return int(std::clamp<long long>(*q / *p + (*q % *p != 0), 1, 1 << 16));
}

int usableCpus() {
  const int cpus = affinityCpus();
  // The quota is read once: it does not change under a running editor.
  static const std::optional<int> quota = [] {
    std::ifstream list("/proc/self/cgroup");
    return controlGroupQuota(std::string(std::istreambuf_iterator<char>(list), {}), "/sys/fs/cgroup");
  }();
  return quota ? std::min(cpus, *quota) : cpus;
}

}  // namespace zuv
