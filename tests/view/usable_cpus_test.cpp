// The band workers fit the CPUs the process may use: its affinity and its CPU quota.
#include <gtest/gtest.h>

#include <sched.h>

#include <optional>
#include <string_view>

#include "app/qtgui/paint_threads.h"
#include "platform/usable_cpus.h"

namespace zuv {
namespace {

TEST(UsableCpus, WorkersLeaveTheCallersCpuAndStopAtEight) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {9, 8}, {64, 8}};
  for (const auto& [cpus, workers] : cases) EXPECT_EQ(PaintThreads::workersFor(cpus), workers) << cpus << " CPUs";
}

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
  };
  for (const Case& c : cases)
    EXPECT_EQ(cpuQuotaOf(c.quota, c.period), c.cpus) << "quota \"" << c.quota << "\" period \"" << c.period << "\"";
}

TEST(UsableCpus, FollowTheThreadsAffinity) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  const int all = usableCpus();
  EXPECT_GE(all, 1);
  EXPECT_LE(all, CPU_COUNT(&saved));
  // Pinned to one of its CPUs, a repaint starts no worker.
  cpu_set_t one;
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &saved)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usableCpus(), 1);
  EXPECT_EQ(PaintThreads::defaultCount(), 0);
  ASSERT_EQ(sched_setaffinity(0, sizeof saved, &saved), 0);
  EXPECT_EQ(usableCpus(), all);
}

}  // namespace
}  // namespace zuv
