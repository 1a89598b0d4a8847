// SPDX-License-Identifier: MIT
// The CPUs the process may use: its affinity and its CPU quota (its own and its control groups').
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/usable_cpus.h"
#include "support/one_cpu.h"

namespace zuv {
namespace {

TEST(UsableCpus, QuotasRoundUpToWholeCpus) {
  struct Case {
    std::string_view quota, period;
    std::optional<int> cpus;
  };
  const Case cases[] = {
      {"max 100000", {}, std::nullopt},  // version 2, no limit
      {"150000 100000", {}, 2},
      {"100000 100000", {}, 1},
      {"50000 100000", {}, 1},
      {"-1", "100000", std::nullopt},  // version 1, no limit
      {"400000", "100000", 4},
      {"250000\n", "100000\n", 3},
      {"", "", std::nullopt},
      {"garbage", "100000", std::nullopt},
      {"100000", "0", std::nullopt},
      {"9223372036854775807 100000", {}, 1 << 16},  // far more than there are
      {"9223372036854775807", "9223372036854775807", 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cpuQuotaOf(c.quota, c.period), c.cpus) << "quota \"" << c.quota << "\" period \"" << c.period << "\"";
}

// Control groups as /proc/self/cgroup lists them and their files under the root: a group is
// bounded by its own quota and by those of the groups above it; lines and files that make no
// sense bound nothing.
TEST(UsableCpus, ControlGroupQuotasOfTheGroupAndThoseAboveIt) {
  struct Case {
    const char* name;
    std::string_view list;
    std::vector<std::pair<std::string, std::string>> files;  // path under the root, first line
    std::optional<int> cpus;
  };
  const Case cases[] = {
      {"version 2", "0::/a/b\n", {{"a/b/cpu.max", "150000 100000"}}, 2},
      {"version 2, bounded above", "0::/a/b\n", {{"a/b/cpu.max", "max 100000"}, {"a/cpu.max", "300000 100000"}}, 3},
      {"version 2, the smaller of two", "0::/a/b\n", {{"a/b/cpu.max", "250000 100000"}, {"a/cpu.max", "100000 100000"}}, 1},
      {"version 2, a container's own group at the top", "0::/docker/abc\n", {{"cpu.max", "400000 100000"}}, 4},
      {"version 2 without limits", "0::/a\n", {{"a/cpu.max", "max 100000"}}, std::nullopt},
      {"version 1", "4:cpu,cpuacct:/a\n", {{"cpu,cpuacct/a/cpu.cfs_quota_us", "250000"}, {"cpu,cpuacct/a/cpu.cfs_period_us", "100000"}}, 3},
      {"version 1 without a limit, beside version 2", "1:cpu:/\n0::/\n", {{"cpu/cpu.cfs_quota_us", "-1"}, {"cpu/cpu.cfs_period_us", "100000"}}, std::nullopt},
      {"version 1 under the plain name", "3:cpuacct,cpu:/x\n", {{"cpu/x/cpu.cfs_quota_us", "50000"}, {"cpu/x/cpu.cfs_period_us", "100000"}}, 1},
      {"malformed lines", "garbage\n1:cpu\n::\n0::/../a\n\n", {{"a/cpu.max", "100000 100000"}}, std::nullopt},
      {"malformed files", "0::/a/b/c/d\n",
       {{"a/b/c/d/cpu.max", "abc def"}, {"a/b/c/cpu.max", ""}, {"a/b/cpu.max", "0 100000"}, {"a/cpu.max", "100000 0"}},
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("zuv-cgroup-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    for (const auto& [path, line] : c.files) {
      std::filesystem::create_directories((root / path).parent_path());
      std::ofstream(root / path) << line << "\n";
    }
    EXPECT_EQ(controlGroupQuota(c.list, root.string()), c.cpus);
    std::filesystem::remove_all(root);
  }
}

TEST(UsableCpus, FollowTheThreadsAffinity) {
  cpu_set_t affinity;
  ASSERT_EQ(sched_getaffinity(0, sizeof affinity, &affinity), 0);
  const int all = usableCpus();
  EXPECT_GE(all, 1);
  EXPECT_LE(all, CPU_COUNT(&affinity));
  {
    const test::PinnedToOneCpu pinned;
    EXPECT_EQ(usableCpus(), 1);
  }
  EXPECT_EQ(usableCpus(), all);
}

}  // namespace
}  // namespace zuv
