// SPDX-License-Identifier: MIT
// Speed of the diagram database on the largest diagrams: the checksum beside a plain read of
// the same bytes, appending records one by one, and a deletion cascade over 60000 dependents.
#include <benchmark/benchmark.h>

#include <memory>
#include <numeric>

#include "database/element_handlers.h"
#include "editing/element_commands.h"
#include "editing/erase_dependents.h"
#include "files/zuv_format.h"
#include "session/editor.h"
#include "support/quiet_host.h"

namespace zuv {
namespace {

using test::QuietHost;

// A block of 65535 records with every byte after the header set to something.
std::vector<uint8_t> largestBlock() {
  std::vector<uint8_t> b = DiagramDatabase::templateImage();
  b.resize(kHeaderSize + size_t(kMaxRecords) * kRecordSize);
  for (size_t i = kHeaderSize; i < b.size(); ++i) b[i] = uint8_t(i * 2654435761u >> 13);
  bytes::put<uint16_t>(&b[10], uint16_t(kMaxRecords));
  return b;
}

void BM_Checksum(benchmark::State& state) {
  const std::vector<uint8_t> b = largestBlock();
  for (auto _ : state) benchmark::DoNotOptimize(computeChecksum(b.data(), b.size()));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_Checksum)->Unit(benchmark::kMillisecond);

// The yardstick: summing the same bytes, which only reads them.
void BM_PlainReadSum(benchmark::State& state) {
  const std::vector<uint8_t> b = largestBlock();
  for (auto _ : state) benchmark::DoNotOptimize(std::accumulate(b.begin(), b.end(), uint64_t(0)));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(b.size()));
}
BENCHMARK(BM_PlainReadSum)->Unit(benchmark::kMillisecond);

// Appending n nodes one by one to a fresh diagram, as n "Node" commands would.
void BM_AppendRecords(benchmark::State& state) {
  const int n = int(state.range(0));
  QuietHost host;
  for (auto _ : state) {
    state.PauseTiming();
    auto editor = std::make_unique<Editor>(host);
    editor->db.setRecordCount(0);
    state.ResumeTiming();
    for (int i = 0; i < n; ++i) {
      benchmark::DoNotOptimize(createNewElement(*editor, NewElement::Node));
      editor->edit.editMode = EM_IDLE;
    }
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(n);
  state.SetItemsProcessed(int64_t(state.iterations()) * n);
}
BENCHMARK(BM_AppendRecords)->Arg(8192)->Arg(16384)->Arg(32768)->Arg(65535)->Unit(benchmark::kMillisecond)->Complexity();

// A 65535-record diagram in which `dependents` elements hang on node 0: half of them data
// owned by it directly, a quarter a chain of data owned one by the next, a quarter wires from
// its data to the nodes that do not depend on it.
std::vector<uint8_t> diagramWithDependents(uint32_t dependents) {
  QuietHost host;
  Editor editor(host);
  DiagramDatabase& db = editor.db;
  db.resize(kHeaderSize + size_t(kMaxRecords) * kRecordSize);
  db.setRecordCount(uint16_t(kMaxRecords));
  const std::vector<uint8_t> empty = emptyRecordImage();
  auto make = [&](uint32_t i, uint16_t type, uint32_t row, uint32_t owner, uint32_t target) {
    Record r = db.recordAt(i);
    std::copy(empty.begin(), empty.end(), r.data());
    r.setStatus(0x21);
    r.setElementType(type);
    r.setHandlerRow(row * kHandlerRowStride);
    r.setElementNumber(uint16_t(i));
    r.setOwnerLink(owner);
    r.setTargetLink(target);
  };
  auto link = [&](uint32_t i) { return db.recordAt(i).link(); };
  make(0, ET_NODE, ROW_NODE, 0, 0);
  const uint32_t direct = dependents / 2, chain = dependents / 4, wires = dependents - direct - chain;
  const uint32_t firstFree = 1 + dependents;
  uint32_t i = 1;
  for (uint32_t k = 0; k < direct; ++k, ++i) make(i, ET_DATA, ROW_DATA, link(0), 0);
  for (uint32_t k = 0; k < chain; ++k, ++i) make(i, ET_DATA, ROW_DATA, link(k == 0 ? 0 : i - 1), 0);
  for (uint32_t k = 0; k < wires; ++k, ++i)
    make(i, ET_DATA_WIRE, ROW_WIRE, link(1 + k % direct), link(firstFree + k % (kMaxRecords - firstFree)));
  for (; i < kMaxRecords; ++i) make(i, ET_NODE, ROW_NODE, 0, 0);
  return db.block();
}

void BM_DeleteNodeWithDependents(benchmark::State& state) {
  const std::vector<uint8_t> diagram = diagramWithDependents(uint32_t(state.range(0)));
  QuietHost host;
  Editor editor(host);
  for (auto _ : state) {
    state.PauseTiming();
    editor.db.replaceBlock(diagram);
    state.ResumeTiming();
    deleteElement(editor, editor.db.recordAt(0));
  }
  if (editor.db.recordAt(uint32_t(state.range(0))).isInUse()) state.SkipWithError("the cascade stopped early");
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteNodeWithDependents)->Arg(15000)->Arg(30000)->Arg(60000)->Unit(benchmark::kMillisecond)->Complexity();

// One drag step's erase scheduling in the same diagram: of a node with 60000 dependents
// (range 0) and of a node nothing depends on (range 1).
void BM_ScheduleEraseOwned(benchmark::State& state) {
  const std::vector<uint8_t> diagram = diagramWithDependents(60000);
  QuietHost host;
  Editor editor(host);
  editor.db.replaceBlock(diagram);
  Record element = editor.db.recordAt(state.range(0) == 0 ? 0 : kMaxRecords - 1);
  for (auto _ : state) {
    editor.redraw.eraseList.clear();
    scheduleEraseOwned(editor, element);
  }
}
BENCHMARK(BM_ScheduleEraseOwned)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zuv
