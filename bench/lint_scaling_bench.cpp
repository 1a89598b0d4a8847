// SPDX-License-Identifier: MIT
// Whole-diagram lint as the diagram grows (about 8k, 16k, 32k and 65k records), on the
// crowded benchmark diagram as opened (wire ends not yet snapped, so the checks move them)
// (all on one screen, so it grows denser), spread so that it keeps the density of the
// smallest one, and shrunk to a sixteenth (dozens of wire ends in each index cell).
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/bench_diagrams.h"
#include "database/diagram_database.h"
#include "editing/diagram_lint.h"

namespace {

enum Layout { kOneScreen, kSpread, kShrunk };

zuv::DiagramDatabase scaledDiagram(int chains, Layout layout) {
  const int smallElements = chains == 800 ? -1 : chains * 20;
  const zuv::bench::CrowdedDiagram built = zuv::bench::buildCrowdedDiagram(
      {.chains = chains, .chainNodes = 20, .otherWires = chains * 20, .smallElements = smallElements});
  zuv::DiagramDatabase db;
  db.replaceBlock(built.image);
  if (layout == kOneScreen) return db;
  const double scale = layout == kShrunk ? 1.0 / 16 : std::sqrt(chains / 100.0);
  auto scaled = [scale](int32_t v) { return int32_t(std::lround(v * scale)); };
  db.forEachInUse([&](zuv::Record r) {
    r.setX(scaled(r.x())), r.setY(scaled(r.y())), r.setWidth(scaled(r.width())), r.setHeight(scaled(r.height()));
  });
  return db;
}

void BM_LintScaled(benchmark::State& state) {
  const zuv::DiagramDatabase original = scaledDiagram(int(state.range(0)), Layout(state.range(1)));
  zuv::DiagramDatabase db;
  size_t found = 0;
  for (auto _ : state) {
    state.PauseTiming();
    db.replaceBlock({original.data(), original.data() + original.databaseSize()});
    state.ResumeTiming();
    found = zuv::lintDiagram(db).size();
  }
  state.counters["records"] = original.recordCount();
  state.counters["findings"] = double(found);
}
BENCHMARK(BM_LintScaled)
    ->ArgsProduct({{100, 200, 400, 800}, {kOneScreen, kSpread, kShrunk}})
    ->ArgNames({"chains", "layout"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
