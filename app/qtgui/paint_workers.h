// A few threads kept for drawing, which run one job at a time beside the thread that
// hands it out; their caches (shapes, curve weights) live on from paint to paint.
#pragma once

#include <functional>
#include <memory>

namespace zuv {

class PaintWorkers {
 public:
  static PaintWorkers& instance();
  // Starts job on `extra` worker threads and returns; the job must last until wait().
  void start(int extra, const std::function<void()>& job);
  // Returns once every worker has ended the job.
  void wait();

 private:
  PaintWorkers();
  ~PaintWorkers();
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zuv
