// SPDX-License-Identifier: MIT
// Text find's walk over a full diagram (65,535 records): a word no record holds, so the
// search reads every text field of every element, against counting one byte value over the
// same block (what reading it at memory speed costs).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/bench_diagrams.h"
#include "database/diagram_database.h"
#include "shell/element_find_dialog.h"
#include "shell/text_find_dialog.h"

namespace {

const zuv::DiagramDatabase& fullDiagram() {
  static const zuv::DiagramDatabase db = [] {
    const zuv::bench::CrowdedDiagram built =
        zuv::bench::buildCrowdedDiagram({.chains = 800, .chainNodes = 20, .otherWires = 16000, .smallElements = -1});
    zuv::DiagramDatabase d;
    d.replaceBlock(built.image);
    return d;
  }();
  return db;
}

void BM_TextFindOfAnAbsentWord(benchmark::State& state) {
  auto& db = const_cast<zuv::DiagramDatabase&>(fullDiagram());
  uint32_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (uint32_t i = 0; i < db.recordCount(); ++i)
      if (zuv::isFindableElement(db, i) && zuv::TextFindDialog::recordHoldsWord(db.recordAt(i).data(), "absent_word"))
        ++found;
    benchmark::DoNotOptimize(found);
  }
  state.counters["found"] = found;
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(db.databaseSize()));
}
BENCHMARK(BM_TextFindOfAnAbsentWord)->Unit(benchmark::kMillisecond);

// The reference: one vectorised pass over the whole block.
void BM_CountOneByteInTheBlock(benchmark::State& state) {
  const zuv::DiagramDatabase& db = fullDiagram();
  for (auto _ : state) benchmark::DoNotOptimize(std::count(db.data(), db.data() + db.databaseSize(), uint8_t(0x7f)));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(db.databaseSize()));
}
BENCHMARK(BM_CountOneByteInTheBlock)->Unit(benchmark::kMillisecond);

}  // namespace
