// The drawing threads: they wait for a job, run it once each, and wait again.
#include "app/qtgui/paint_workers.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace zuv {

// Keeps a pool of threads that grows on demand and runs one job at a time. start() publishes the
// job, the worker count and a new generation under the mutex; a loop that sees the generation
// change runs the job unlocked if its index is below active, then counts pending down for wait().
// start() and wait() must alternate, since a second start() would overwrite the counts of a
// running job.
struct PaintWorkers::State {
  std::mutex mutex;
  std::condition_variable wake, done;
  std::vector<std::thread> threads;
  const std::function<void()>* job = nullptr;
  int active = 0, pending = 0;
  uint64_t generation = 0;
  bool stop = false;

  void loop(size_t index, uint64_t seen) {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return generation != seen; });
      seen = generation;
      if (stop) return;
      if (int(index) >= active) continue;
      const std::function<void()>* run = job;
      lock.unlock();
      try {
        (*run)();
      } catch (...) {
        // A band that cannot be drawn (out of memory) is left as it is.
      }
      lock.lock();
      if (--pending == 0) done.notify_all();
    }
  }
};

PaintWorkers& PaintWorkers::instance() {
  static PaintWorkers workers;
  return workers;
}

PaintWorkers::PaintWorkers() : state_(std::make_unique<State>()) {}

void PaintWorkers::start(int extra, const std::function<void()>& job) {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  // New threads capture the generation before it is raised below, so they take this job however
  // late they first run.
  while (int(s.threads.size()) < extra)
    s.threads.emplace_back([&s, index = s.threads.size(), seen = s.generation] { s.loop(index, seen); });
  s.job = &job;
  s.active = extra;
  s.pending = extra;
  ++s.generation;
  lock.unlock();
  s.wake.notify_all();
}

void PaintWorkers::wait() {
  State& s = *state_;
  std::unique_lock lock(s.mutex);
  s.done.wait(lock, [&] { return s.pending == 0; });
  s.job = nullptr;
}

PaintWorkers::~PaintWorkers() {
  State& s = *state_;
  {
    std::lock_guard lock(s.mutex);
    s.stop = true;
    // The workers' wait tests only the generation, so stop alone would leave them asleep and
    // join() hanging.
    ++s.generation;
  }
  s.wake.notify_all();
  for (std::thread& t : s.threads) t.join();
}

}  // namespace zuv
