// SPDX-License-Identifier: MIT
// The undo history on a diagram of 65,535 records: its memory after 100 drags of one node
// each (through the window's handlers, so each drag is one step), beside the bytes of 100
// records; and the cost of the comparison at the end of a message that changed nothing.
#include <benchmark/benchmark.h>

#include <sstream>

#include "bench/bench_diagrams.h"
#include "database/element_creation.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "shell/replay_driver.h"

namespace {

constexpr uint32_t kRecords = zuv::kMaxRecords;
constexpr int kDrags = 100;

// Nodes on a 40-unit grid, 256 a row.
struct BigDiagram : zuv::bench::NodeGridReplay {
  BigDiagram() : NodeGridReplay(kRecords) {}
};

void BM_HistoryAfterHundredDrags(benchmark::State& state) {
  for (auto _ : state) {
    BigDiagram d;
    for (int k = 0; k < kDrags; ++k) {
      const zuv::Record r = d.driver.editor().db.recordAt(uint32_t(k) * 300);
      const std::string from = std::to_string(r.centerX()) + " " + std::to_string(r.centerY());
      const std::string to = std::to_string(r.centerX() + 8) + " " + std::to_string(r.centerY() + 4);
      d.run("press " + from + "\ndrag " + from + "\ndrag " + to + "\nrelease " + to + "\n");
    }
    const zuv::UndoHistory& h = d.driver.editor().history;
    state.counters["steps"] = double(h.stepCount());
    state.counters["history_bytes"] = double(h.stepBytes());
    state.counters["hundred_records_bytes"] = double(kDrags * zuv::kRecordSize);
    state.counters["ratio"] = double(h.stepBytes()) / (kDrags * zuv::kRecordSize);
    state.counters["copy_bytes"] = double(h.copyBytes());
  }
}
BENCHMARK(BM_HistoryAfterHundredDrags)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_CommitOfAnUnchangedDiagram(benchmark::State& state) {
  BigDiagram d;
  zuv::Editor& e = d.driver.editor();
  for (auto _ : state) benchmark::DoNotOptimize(e.history.commit(e.db, "Drag", false));
}
BENCHMARK(BM_CommitOfAnUnchangedDiagram)->Unit(benchmark::kMillisecond);

}  // namespace
