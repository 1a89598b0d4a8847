// SPDX-License-Identifier: MIT
// The wire syntax rules on a large diagram: one wire's check (a walk over every record), the
// whole-diagram lint (every wire through the wire index, and every owned element), and one
// full repaint of the same diagram for scale. 10,500 nodes, 20,000 wires.
#include <benchmark/benchmark.h>

#include <QImage>

#include "app/qtgui/qt_surface.h"
#include "database/element_creation.h"
#include "editing/diagram_lint.h"
#include "editing/wire_syntax.h"
#include "platform/host.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace {

using zuv::Record;

constexpr int kChains = 500, kChainNodes = 20, kColumns = 100, kSpacing = 60;
constexpr int kScreenWidth = 1600, kScreenHeight = 1000;

class QuietHost : public zuv::Host {
 public:
  zuv::MessageResult messageBox(std::string_view, std::string_view, zuv::MessageIcon, zuv::MessageButtons) override {
    ++messages;
    return zuv::MessageResult::Ok;
  }
  int messages = 0;
};

// A wire between ring `fromRing` of one node and ring `toRing` of another, its ends on the
// rings' sides facing each other (the first repaint snaps them exactly).
void addWire(zuv::Editor& editor, uint16_t type, uint32_t fromLink, int fromRing, uint32_t toLink, int toRing) {
  Record w = zuv::addElement(editor.db, editor.host, true);
  const bool signal = type == zuv::ET_SIGNAL_WIRE || type == zuv::ET_SIGNAL_WIRE_2WAY;
  zuv::applyWireDefaults(w, signal ? type : uint16_t(zuv::ET_SYNC_WIRE));
  w.setElementType(type);
  const Record from = editor.db.resolveLink(fromLink), to = editor.db.resolveLink(toLink);
  const int32_t sx = from.centerX() + 4 + 8 * fromRing, sy = from.centerY();
  const int32_t ex = to.centerX() - 4 - 8 * toRing, ey = to.centerY();
  w.setOwnerLink(fromLink), w.setTargetLink(toLink);
  w.setX(sx), w.setY(sy), w.setWidth(ex), w.setHeight(ey);
  w.setCenterX((sx + ex) / 2), w.setCenterY((sy + ey) / 2 + 6);
  w.setWirePoint1X((3 * sx + ex) / 4), w.setWirePoint1Y(sy + 3);
  w.setWirePoint3X((sx + 3 * ex) / 4), w.setWirePoint3Y(ey + 3);
  w.setRingNumber(uint8_t(fromRing)), w.setEndRingNumber(uint8_t(toRing));
  w.setStatus(0x01);
}

// Each chain: 1-way wires from ring 2 to ring 1 of the next node and signals from ring 3 to
// ring 3 of the next; every chain head calls a node of its own from its ring 3. A data
// element hangs on every node.
struct Diagram {
  Diagram() : editor(host), image(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
    zuv::ensureGuiApplication();
    zuv::DiagramDatabase& db = editor.db;
    db.resetToTemplate();
    std::vector<uint32_t> nodes;
    for (int i = 0; i < kChains * (kChainNodes + 1); ++i) {
      Record n = zuv::addElement(editor.db, editor.host, true);
      zuv::applyNodeDefaults(n);
      n.setRingCount(3);
      n.setFunctionKind(1);
      const int32_t x = (i % kColumns) * kSpacing, y = (i / kColumns) * kSpacing;
      n.setX(x), n.setY(y), n.setCenterX(x + 16), n.setCenterY(y + 16);
      nodes.push_back(n.link());
    }
    // A data element on every node; the second of each chain is shareable and wired to the
    // third.
    std::vector<uint32_t> data;
    for (uint32_t owner : nodes) {
      Record d = zuv::addElement(editor.db, editor.host, false);
      zuv::applyDataDefaults(d, zuv::DK_SIMPLE);
      const Record o = db.resolveLink(owner);
      d.setX(o.x() + 20), d.setY(o.y() + 30), d.setCenterX(o.x() + 28), d.setCenterY(o.y() + 38);
      d.setOwnerLink(owner), d.setRootLink(owner);
      data.push_back(d.link());
    }
    auto node = [&](int chain, int i) { return nodes[size_t(chain * kChainNodes + i)]; };
    auto callee = [&](int chain) { return nodes[size_t(kChains * kChainNodes + chain)]; };
    for (int c = 0; c < kChains; ++c) {
      for (int i = 0; i + 1 < kChainNodes; ++i) {
        addWire(editor, zuv::ET_SYNC_WIRE, node(c, i), 2, node(c, i + 1), 1);
        addWire(editor, zuv::ET_SIGNAL_WIRE, node(c, i), 3, node(c, i + 1), 3);
      }
      addWire(editor, zuv::ET_SYNC_WIRE_2WAY, node(c, 0), 3, callee(c), 1);
      const uint32_t shared = data[size_t(c * kChainNodes + 1)];
      db.resolveLink(shared).setElementType(zuv::ET_SHARED_DATA);
      addWire(editor, zuv::ET_DATA_WIRE, shared, 1, node(c, 2), 1);
      wires += 2 * (kChainNodes - 1) + 2;
    }
    db.setZoomLevel(2);
    editor.view.viewLeft = 0, editor.view.viewTop = 0;
    zuv::onViewSize(editor, kScreenWidth, kScreenHeight);
    // As a saved diagram would be: drawn once, so ends and ring numbers are the renderer's.
    for (int i = 0; i < 100 && repaint(); ++i) {
    }
    middleWire = db.recordAt(db.recordCount() / 2);
    while (!middleWire.isWire()) middleWire = db.recordAt(middleWire.index() + 1);
  }
  bool repaint() {
    zuv::drawInFullOnNextPaint(editor);
    image.fill(Qt::white);
    zuv::QtSurface surface(image);
    zuv::paintDiagram(editor, surface);
    return editor.redraw.redrawState != zuv::REDRAW_NONE;
  }

  QuietHost host;
  zuv::Editor editor;
  QImage image;
  Record middleWire;
  int wires = 0;
};

Diagram& diagram() {
  static Diagram d;
  return d;
}

void BM_CheckOneWire(benchmark::State& state) {
  Diagram& d = diagram();
  bool accepted = false;
  for (auto _ : state) benchmark::DoNotOptimize(accepted = zuv::checkWireSyntax(d.editor, d.middleWire));
  state.counters["wires"] = d.wires;
  state.counters["records"] = d.editor.db.recordCount();
  state.counters["accepted"] = accepted;
}
BENCHMARK(BM_CheckOneWire)->Unit(benchmark::kMicrosecond);

void BM_LintWholeDiagram(benchmark::State& state) {
  Diagram& d = diagram();
  size_t violations = 0;
  for (auto _ : state) violations = zuv::lintDiagram(d.editor.db).size();
  state.counters["wires"] = d.wires;
  state.counters["violations"] = double(violations);
}
BENCHMARK(BM_LintWholeDiagram)->Unit(benchmark::kMillisecond);

// What the lint would cost as one whole-diagram walk per wire.
void BM_CheckEveryWireByWalk(benchmark::State& state) {
  Diagram& d = diagram();
  for (auto _ : state)
    d.editor.db.forEachInUse([&](Record r) {
      if (r.isWire()) benchmark::DoNotOptimize(zuv::checkWireSyntax(d.editor, r));
    });
}
BENCHMARK(BM_CheckEveryWireByWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FullRepaint(benchmark::State& state) {
  Diagram& d = diagram();
  for (auto _ : state) {
    d.repaint();
    benchmark::DoNotOptimize(d.image.constBits());
  }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
