// SPDX-License-Identifier: MIT
// Pins the calling thread to the first CPU of its affinity while it lives, then restores it.
#pragma once

#include <gtest/gtest.h>
#include <sched.h>

namespace zuv::test {

class PinnedToOneCpu {
 public:
  PinnedToOneCpu() {
    EXPECT_EQ(sched_getaffinity(0, sizeof saved_, &saved_), 0);
    cpu_set_t one;
    CPU_ZERO(&one);
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
      if (CPU_ISSET(cpu, &saved_)) {
        CPU_SET(cpu, &one);
        break;
      }
    }
    EXPECT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  }
  ~PinnedToOneCpu() { EXPECT_EQ(sched_setaffinity(0, sizeof saved_, &saved_), 0); }
  PinnedToOneCpu(const PinnedToOneCpu&) = delete;
  PinnedToOneCpu& operator=(const PinnedToOneCpu&) = delete;

 private:
  cpu_set_t saved_;
};

}  // namespace zuv::test
