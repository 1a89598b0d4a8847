// SPDX-License-Identifier: MIT
// Worker threads for banded repaints.
#include "app/qtgui/paint_threads.h"

#include <algorithm>

#include "platform/usable_cpus.h"

namespace zuv {

// Hands the numbers 0 to count - 1 of a task to a pool of threads that grows to the most helpers a
// run has needed. start() publishes the task, the counters and a new generation under mutex_, then
// wakes the pool; helpers draw numbers from next_ until none is left and lower pending_, and
// finish() waits for it to reach zero. Every start() needs its finish(), which also gives the turn
// to the next caller.
PaintThreads& PaintThreads::shared() {
  static PaintThreads threads;
  return threads;
}

int PaintThreads::workersFor(int cpus) { return std::clamp(cpus - 1, 0, 8); }

int PaintThreads::defaultCount() { return workersFor(usableCpus()); }

PaintThreads::~PaintThreads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void PaintThreads::takeTasks() {
  for (;;) {
    int k;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (next_ >= count_) return;
      k = next_++;
    }
    (*task_)(k);
  }
}

void PaintThreads::work(size_t id) {
  uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      // A worker whose id is not below helpers_ sleeps on without noting the generation; seen
      // keeps a helper from joining the same run twice.
      wake_.wait(lock, [&] { return stop_ || (generation_ != seen && id < helpers_); });
      if (stop_) return;
      seen = generation_;
    }
    takeTasks();
    std::lock_guard<std::mutex> lock(mutex_);
    if (--pending_ == 0) finished_.notify_one();
  }
}

void PaintThreads::start(int workers, int count, const std::function<void(int)>& task) {
  std::unique_lock<std::mutex> turn(runMutex_);
  const size_t helpers = size_t(std::clamp(std::min(workers, count), 0, 63));
  {
    std::lock_guard<std::mutex> lock(mutex_);
    while (workers_.size() < helpers) {
      const size_t id = workers_.size();
      workers_.emplace_back([this, id] { work(id); });
    }
    task_ = &task;
    count_ = count;
    next_ = 0;
    helpers_ = helpers;
    pending_ = helpers;
    ++generation_;
  }
  wake_.notify_all();
  turn_ = std::move(turn);
}

void PaintThreads::finish() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    finished_.wait(lock, [&] { return pending_ == 0; });
    task_ = nullptr;
  }
  if (turn_.owns_lock()) turn_.unlock();
}

}  // namespace zuv
