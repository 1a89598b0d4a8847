// SPDX-License-Identifier: MIT
// Full repaints of a crowded diagram: 10,000 nodes, 20,000 wires (half of them
// execution-flow wires in chains, so levels are handed on) and 10,000 small elements,
// all in one screen at normal size; the paints that follow opening it until the levels
// settle; and opening a 1,000-node call chain stored against its flow.
#include <benchmark/benchmark.h>

#include <time.h>

#include <QImage>
#include <memory>
#include <utility>
#include <vector>

#include "app/qtgui/qt_surface.h"
#include "bench/bench_diagrams.h"
#include "examples/null_surface.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "support/quiet_host.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace {

using zuv::bench::kScreenHeight;
using zuv::bench::kScreenWidth;

constexpr int kChainNodes = 1000;

const zuv::bench::CrowdedDiagram& diagram() {
  static const zuv::bench::CrowdedDiagram built = zuv::bench::buildCrowdedDiagram();
  return built;
}

// A diagram in a screen-sized window, painted as the window serves its paints.
struct Canvas {
  explicit Canvas(const std::vector<uint8_t>& diagram)
      : diagram(diagram), editor(host), image(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
    zuv::ensureGuiApplication();
    open();
  }
  // The diagram as just opened.
  void open() {
    settled = false;
    editor.db.replaceBlock(diagram);
    editor.view.viewLeft = 0, editor.view.viewTop = 0;
    zuv::onViewSize(editor, kScreenWidth, kScreenHeight);
  }
  // One paint, with the erase before it as the window does it; true when it asked for
  // another.
  bool paint() {
    zuv::QtSurface surface(image);
    surface.clearCanvas(zuv::kWhite);
    zuv::paintDiagram(editor, surface);
    return editor.redraw.redrawState != zuv::REDRAW_NONE;
  }
  // Full repaints until none follows; the number of paints.
  int settle() {
    zuv::drawInFullOnNextPaint(editor);
    int paints = 1;
    while (paint() && paints < 10000) ++paints;
    return paints;
  }
  void settleOnce() {
    if (!settled) settle();
    settled = true;
  }
  void repaint() {
    zuv::drawInFullOnNextPaint(editor);
    paint();
    benchmark::DoNotOptimize(image.constBits());
  }
  const std::vector<uint8_t>& diagram;
  zuv::test::QuietHost host;
  zuv::Editor editor;
  QImage image;
  bool settled = false;
};

Canvas& crowded() {
  static Canvas c(diagram().image);
  return c;
}

// The chain stored with its flow (0) or against it (1), with colour-coded rings (1) or
// with white-space bands too (3).
Canvas& chain(bool againstFlow, uint8_t displayPrefs) {
  static std::vector<std::vector<uint8_t>> diagrams;
  static std::vector<std::unique_ptr<Canvas>> canvases(4);
  std::unique_ptr<Canvas>& c = canvases[size_t(againstFlow) * 2 + (displayPrefs == 3)];
  if (!c) {
    diagrams.reserve(4);
    diagrams.push_back(zuv::bench::buildCallChain(kChainNodes, againstFlow, displayPrefs));
    c = std::make_unique<Canvas>(diagrams.back());
  }
  return *c;
}

// Sets the band workers for a benchmark: the editor's default for this machine (0) or
// none (1).
class Workers {
 public:
  Workers(benchmark::State& state, int64_t choice) {
    zuv::QtSurface::setBandWorkers(choice ? 0 : -1);
    state.counters["workers"] = zuv::QtSurface::bandWorkers();
  }
  ~Workers() { zuv::QtSurface::setBandWorkers(-1); }
};

// CPU time of the calling thread, in seconds.
double threadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_FullRepaint(benchmark::State& state) {
  Canvas& c = crowded();
  c.settleOnce();
  c.editor.db.setDisplayPrefs(uint8_t(state.range(0)));
  Workers workers(state, state.range(1));
  const double uiBefore = threadCpuSeconds();
  for (auto _ : state) c.repaint();
  // The calling thread's share: the paint logic and the keeping of the shapes (with no
  // workers, the drawing too).
  state.counters["ui_thread_ms"] =
      benchmark::Counter((threadCpuSeconds() - uiBefore) * 1000, benchmark::Counter::kAvgIterations);
  state.counters["elements"] = c.editor.db.recordCount();
  c.editor.db.setDisplayPrefs(0x03);
}
// Display preferences 0 (plain) and 3 (colour-coded rings and white-space bands, as the
// diagram is stored); drawn with this machine's default workers (0) and on the
// caller's thread alone (1). The CPU time is the whole process's.
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{0, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same repaint on a surface that draws nothing: snapping, levels, texts and the
// record walk, without the rasterisation.
void BM_FullRepaintWithoutPixels(benchmark::State& state) {
  Canvas& c = crowded();
  c.settleOnce();
  c.editor.db.setDisplayPrefs(uint8_t(state.range(0)));
  zuv::examples::NullSurface surface;  // what the renderers cost beside the rasterisation
  for (auto _ : state) {
    zuv::drawInFullOnNextPaint(c.editor);
    zuv::paintDiagram(c.editor, surface);
  }
  c.editor.db.setDisplayPrefs(0x03);
}
BENCHMARK(BM_FullRepaintWithoutPixels)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// Opens the canvas's diagram afresh on every iteration (untimed) and times the repaints
// until its levels settle; the paints it took are a counter.
void timeOpenAndSettle(benchmark::State& state, Canvas& c) {
  Workers workers(state, 0);
  int paints = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.open();
    state.ResumeTiming();
    paints = c.settle();
  }
  state.counters["paints"] = paints;
}

// Opening the crowded diagram (no curve drawn yet, colour-coded rings and white-space
// bands): the first full repaint and the follow-ups the levels ask for.
void BM_OpenAndSettle(benchmark::State& state) {
  timeOpenAndSettle(state, crowded());
  state.counters["longest_chain"] = diagram().longestChain;
}
BENCHMARK(BM_OpenAndSettle)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// Opening the 1,000-node chain stored with its flow (0) or against it (1), with
// colour-coded rings (1) or white-space bands as well (3): full repaints until the levels
// settle. Compare with BM_ChainRepaint, one repaint of the settled chain.
void BM_ChainOpenAndSettle(benchmark::State& state) {
  timeOpenAndSettle(state, chain(state.range(0), uint8_t(state.range(1))));
}
BENCHMARK(BM_ChainOpenAndSettle)
    ->ArgsProduct({{0, 1}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ChainRepaint(benchmark::State& state) {
  Canvas& c = chain(true, uint8_t(state.range(0)));
  c.settleOnce();
  Workers workers(state, 0);
  for (auto _ : state) c.repaint();
}
BENCHMARK(BM_ChainRepaint)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

// A hostile diagram: copies of one wire from a condition, each changing the wire the level
// walks take as it is first drawn (bench_diagrams.h), in a diagram of that many records.
Canvas& copiesOfOneWire(uint32_t records, bool conditionOwnsItself) {
  static std::vector<std::vector<uint8_t>> diagrams;
  static std::vector<std::unique_ptr<Canvas>> canvases;
  diagrams.reserve(16);
  diagrams.push_back(zuv::bench::buildCopiesOfOneWire(records, conditionOwnsItself));
  canvases.push_back(std::make_unique<Canvas>(diagrams.back()));
  return *canvases.back();
}

void BM_CopiesOfOneWireOpenAndSettle(benchmark::State& state) {
  Canvas& c = copiesOfOneWire(uint32_t(state.range(0)), false);
  timeOpenAndSettle(state, c);
  state.counters["records"] = double(c.editor.db.recordCount());
}
// Diagrams of 1,000 to 65,535 records, timed as the window sees them.
void copiesOfOneWireSizes(benchmark::internal::Benchmark* b) {
  for (int64_t records : {1000, 2000, 4000, 65535}) b->Arg(records);
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
BENCHMARK(BM_CopiesOfOneWireOpenAndSettle)->Apply(copiesOfOneWireSizes);

// The same with a condition that owns itself: the levels never rest, and every full repaint
// runs the follow-up repaints up to their bound and asks for another. One such repaint.
void BM_CopiesOfOneWireFromASelfOwnedConditionRepaint(benchmark::State& state) {
  Canvas& c = copiesOfOneWire(uint32_t(state.range(0)), true);
  Workers workers(state, 0);
  for (auto _ : state) c.repaint();
  state.counters["records"] = double(c.editor.db.recordCount());
}
BENCHMARK(BM_CopiesOfOneWireFromASelfOwnedConditionRepaint)->Apply(copiesOfOneWireSizes);

}  // namespace
