// CPUs usable by this process: affinity and control-group quota.
#include "platform/usable_cpus.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace zuv {

namespace {

std::optional<long long> numberIn(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  long long v = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return v;
}

std::string firstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

// The quota of this process's control group, tried at its own path and at the root (a
// container usually sees its own group mounted there).
std::optional<int> controlGroupQuota() {
  std::ifstream groups("/proc/self/cgroup");
  std::string line;
  while (std::getline(groups, line)) {
    // "ID:CONTROLLERS:PATH"; version 2 has ID 0 and no controllers.
    const size_t first = line.find(':'), second = line.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1), path = line.substr(second + 1);
    if (path.find("..") != std::string::npos) continue;
    if (controllers.empty()) {
      for (const std::string& dir : {"/sys/fs/cgroup" + path, std::string("/sys/fs/cgroup")}) {
        const std::string max = firstLineOf(dir + "/cpu.max");
        if (max.empty()) continue;
        const size_t space = max.find(' ');
        if (space == std::string::npos) return cpuQuotaOf(max);
        return cpuQuotaOf(std::string_view(max).substr(0, space), std::string_view(max).substr(space + 1));
      }
    }
    std::stringstream names(controllers);
    for (std::string name; std::getline(names, name, ',');) {
      if (name != "cpu") continue;
      for (const std::string& mount : {"/sys/fs/cgroup/" + controllers, std::string("/sys/fs/cgroup/cpu")}) {
        for (const std::string& dir : {mount + path, mount}) {
          const std::string quota = firstLineOf(dir + "/cpu.cfs_quota_us");
          if (!quota.empty()) return cpuQuotaOf(quota, firstLineOf(dir + "/cpu.cfs_period_us"));
        }
      }
    }
  }
  return std::nullopt;
}

int affinityCpus() {
#if defined(__linux__)
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
  return std::max(1, int(std::thread::hardware_concurrency()));
}

}  // namespace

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
  return int(std::clamp<long long>((*q + *p - 1) / *p, 1, 1 << 16));
}

int usableCpus() {
  const int cpus = affinityCpus();
  // The quota is read once: it does not change under a running editor.
  static const std::optional<int> quota = controlGroupQuota();
  return quota ? std::min(cpus, *quota) : cpus;
}

}  // namespace zuv
