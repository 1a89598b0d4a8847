// SPDX-License-Identifier: MIT
// The worker threads that draw the bands of a repaint beside the thread that asked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zuv {

class PaintThreads {
 public:
  // Shared by every surface; workers are started when a run first needs them.
  static PaintThreads& shared();
  // The workers a repaint uses by default: workersFor(usableCpus()).
  static int defaultCount();
  // One per CPU beside the caller's, at most 8: none on one CPU, one on two.
  static int workersFor(int cpus);

  PaintThreads() = default;
  ~PaintThreads();
  PaintThreads(const PaintThreads&) = delete;
  PaintThreads& operator=(const PaintThreads&) = delete;

  // Runs task(0) .. task(count - 1), each once, on `workers` (at least one) worker
  // threads while the caller goes on; finish() waits for them. The task must outlive the
  // run. Runs do not overlap: callers take turns.
  void start(int workers, int count, const std::function<void(int)>& task);
  void finish();

 private:
  void work(size_t id);
  // Takes tasks until none is left.
  void takeTasks();

  std::mutex runMutex_;  // one run at a time
  std::unique_lock<std::mutex> turn_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::thread> workers_;
  const std::function<void(int)>* task_ = nullptr;
  int count_ = 0, next_ = 0;
  size_t helpers_ = 0;   // workers taking part in the current run
  size_t pending_ = 0;   // of them, still working
  uint64_t generation_ = 0;
  bool stop_ = false;
};

}  // namespace zuv
