// SPDX-License-Identifier: MIT
// The band workers fit the CPUs the process may use: one CPU is left to the caller, at most
// eight workers, none on a single CPU.
#include <gtest/gtest.h>

#include <utility>

#include "app/qtgui/paint_threads.h"
#include "platform/usable_cpus.h"
#include "support/one_cpu.h"

namespace zuv {
namespace {

TEST(UsableCpus, WorkersLeaveTheCallersCpuAndStopAtEight) {
  const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}, {9, 8}, {64, 8}};
  for (const auto& [cpus, workers] : cases) EXPECT_EQ(PaintThreads::workersFor(cpus), workers) << cpus << " CPUs";
}

// Pinned to one of its CPUs, a repaint starts no worker.
TEST(UsableCpus, NoWorkerWhenPinnedToOneCpu) {
  {
    const test::PinnedToOneCpu pinned;
    EXPECT_EQ(PaintThreads::defaultCount(), 0);
  }
  EXPECT_EQ(PaintThreads::defaultCount(), PaintThreads::workersFor(usableCpus()));
}

}  // namespace
}  // namespace zuv
