// SPDX-License-Identifier: MIT
// Autosave of a diagram of 65,535 records (84 MB): what the UI thread spends at each timer
// tick that copies the block into the worker's buffer (the longest tick, against one frame of
// 16 ms; the time per iteration is the ticks of one autosave together), how many ticks one
// copy takes, and how long the worker takes to compute the checksum and write the autosave
// crash-safely.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include "bench/bench_diagrams.h"
#include "database/element_creation.h"
#include "files/autosave.h"
#include "session/transaction.h"
#include "shell/main_window.h"
#include "shell/replay_driver.h"

namespace {

constexpr uint32_t kRecords = zuv::kMaxRecords;
constexpr uint32_t kInterval = 30000;

// Nodes on a 40-unit grid, 256 a row, opened in the replay driver's editor.
struct FullDiagram : zuv::bench::NodeGridReplay {
  FullDiagram() : NodeGridReplay(kRecords) {}
  // One edit, committed as the window commits a message: a new state to autosave.
  void edit(int k) {
    zuv::Editor& e = driver.editor();
    zuv::Transaction transaction(e, zuv::MessageRole::Operation, "Edit");
    e.db.recordAt(uint32_t(k * 997) % kRecords).setX(k);
  }
};

void BM_AutosaveOnTheUiThread(benchmark::State& state) {
  FullDiagram d;
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("zuv-autosave-bench-" + std::to_string(::getpid()))).string();
  zuv::Autosave autosave(d.driver.editor(), dir, kInterval);
  d.driver.editor().autosave = &autosave;
  uint32_t now = 0;
  int k = 0;
  double worst = 0, workerTotal = 0;
  int64_t writes = 0;
  int maxTicks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    d.edit(++k);
    autosave.tick(now);  // the first change starts the interval
    now += kInterval;
    // The interval has passed: the block goes to the worker, copied in slices over as many
    // ticks as the copy takes (the first time the worker makes its buffer first).
    int ticks = 0;
    while (!autosave.upToDate()) {
      ++ticks;
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      autosave.tick(now);
      const double ui = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      state.PauseTiming();
      worst = std::max(worst, ui);
      const auto written = std::chrono::steady_clock::now();
      autosave.waitUntilWritten();
      workerTotal += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - written).count();
    }
    maxTicks = std::max(maxTicks, ticks);
    ++writes;
    state.ResumeTiming();
  }
  if (!autosave.lastFailure().empty()) state.SkipWithError(autosave.lastFailure().c_str());
  state.counters["worst_ui_ms"] = worst;
  state.counters["frame_ms"] = 16;
  state.counters["worker_write_ms"] = workerTotal / double(writes);
  state.counters["ticks_per_write"] = maxTicks;
  state.counters["block_MB"] = double(d.driver.editor().db.databaseSize()) / 1e6;
  autosave.discard();
  d.driver.editor().autosave = nullptr;
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_AutosaveOnTheUiThread)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
