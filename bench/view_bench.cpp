// SPDX-License-Identifier: MIT
// Full repaints of a 10,000-node diagram at normal size with every node in view, beside
// the copy of the canvas picture to a screen-sized buffer that every window update costs.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <random>

#include "app/qtgui/qt_surface.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "support/diagram_builder.h"
#include "support/quiet_host.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080, kNodes = 10000;

// Mixed layouts with 1 to 5 rings; every second node is a clone of an earlier master, and
// each master has a wire leaving its ring 1, so clones carry markers.
void buildLargeDiagram(zuv::Editor& editor) {
  using zuv::test::Layout;
  zuv::test::DiagramBuilder build(editor.db);
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> px(10, kScreenWidth - 60), py(200, kScreenHeight - 240), rings(1, 5);
  std::vector<zuv::Record> masters;
  const Layout layouts[] = {Layout::Concentric, Layout::GrowUp, Layout::GrowDown};
  for (int i = 0; i < kNodes; ++i) {
    const int x = px(random), y = py(random);
    if (i % 2 == 1) {
      zuv::Record master = masters[size_t(random() % masters.size())];
      build.clone(master, x, y, "clone");
      continue;
    }
    zuv::Record n = build.node(x, y, rings(random), layouts[i % 3], "node_" + std::to_string(i));
    n.setFunctionKind(uint8_t(i % 4));
    masters.push_back(n);
    if (masters.size() > 1) {
      zuv::Record to = masters[masters.size() - 2];
      build.wire(zuv::ET_SYNC_WIRE, n, 1, n.x() + 32, n.y() + 16, to, 1, to.x(), to.y() + 16);
    }
  }
}

struct Fixture {
  Fixture() : editor(host), canvas(kScreenWidth, kScreenHeight, QImage::Format_RGB32),
              screen(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
    zuv::ensureGuiApplication();
    buildLargeDiagram(editor);
    zuv::onViewSize(editor, kScreenWidth, kScreenHeight);
    canvas.fill(Qt::white);
    screen.fill(Qt::black);
  }
  zuv::test::QuietHost host;
  zuv::Editor editor;
  QImage canvas, screen;
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

void BM_FullRepaint(benchmark::State& state) {
  Fixture& f = fixture();
  f.editor.db.setDisplayPrefs(uint8_t(state.range(0)));
  zuv::QtSurface::setBandWorkers(state.range(1) ? 0 : -1);  // none, or the editor's default
  const int workers = zuv::QtSurface::bandWorkers();
  for (auto _ : state) {
    zuv::QtSurface surface(f.canvas);
    surface.clearCanvas(zuv::kWhite);  // the erase that precedes a full repaint, as the window does it
    zuv::drawInFullOnNextPaint(f.editor);
    zuv::paintDiagram(f.editor, surface);
    benchmark::DoNotOptimize(f.canvas.constBits());
  }
  state.counters["nodes"] = kNodes;
  state.counters["workers"] = workers;
  zuv::QtSurface::setBandWorkers(-1);
}
// Plain rings (0) and colour-coded rings (1), drawn with the editor's default workers for
// this machine (0) and on the caller's thread alone (1); the time is the wall-clock time
// of a repaint, the CPU time the whole process's.
BENCHMARK(BM_FullRepaint)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_CopyCanvasToScreen(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    QPainter p(&f.screen);
    p.drawImage(0, 0, f.canvas);
    p.end();
    benchmark::DoNotOptimize(f.screen.constBits());
  }
}
BENCHMARK(BM_CopyCanvasToScreen)->Unit(benchmark::kMillisecond);

}  // namespace
