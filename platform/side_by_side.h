// SPDX-License-Identifier: MIT
// Splitting a large job over the CPUs this process may use.
#pragma once

#include <cstdint>
#include <functional>

namespace zuv {

// Threads for `work` units at about `perThread` units each: at least 1, at most the usable
// CPUs (platform/usable_cpus.h) and kMaxSideBySide.
int threadsFor(uint64_t work, uint64_t perThread);
inline constexpr int kMaxSideBySide = 8;

// Calls job(i) for every i below count, job(0) on the calling thread and each other on a
// thread of its own, and returns once all have returned. A job whose thread cannot be started
// runs on the calling thread. Jobs must not throw.
void runSideBySide(int count, const std::function<void(int)>& job);

}  // namespace zuv
