// SPDX-License-Identifier: MIT
// Jobs side by side on threads of their own.
#include "platform/side_by_side.h"

#include <algorithm>
#include <exception>
#include <thread>
#include <vector>

#include "platform/usable_cpus.h"

namespace zuv {

int threadsFor(uint64_t work, uint64_t perThread) {
  const uint64_t wanted = perThread ? work / perThread : 1;
  if (wanted <= 1) return 1;
  return int(std::min<uint64_t>({wanted, uint64_t(usableCpus()), uint64_t(kMaxSideBySide)}));
}

void runSideBySide(int count, const std::function<void(int)>& job) {
  std::vector<std::thread> threads;
  int started = 1;  // jobs 1 to started - 1 have threads; the rest run here
  try {
    threads.reserve(size_t(std::max(count - 1, 0)));
    for (; started < count; ++started) threads.emplace_back(job, started);
  } catch (const std::exception&) {
  }
  if (count > 0) job(0);
  for (int i = started; i < count; ++i) job(i);
  for (std::thread& t : threads) t.join();
}

}  // namespace zuv
