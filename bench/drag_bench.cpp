// SPDX-License-Identifier: MIT
// Dragging a node that owns 20 elements and has 10 wires on it across a crowded diagram
// (10,000 nodes, 20,000 wires, 10,000 small elements in one screen): one drag step (the
// pointer move with its erase pass, the posted step, the draw pass) beside one full repaint,
// both on the Qt surface; and the release that ends the drag with its final repaint.
#include <benchmark/benchmark.h>

#include <QImage>
#include <atomic>
#include <cstdlib>
#include <deque>
#include <new>
#include <random>

#include "app/qtgui/qt_surface.h"
#include "database/element_creation.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "shell/main_window.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

// Every allocation of the program is counted, so the benchmark can show what the repaint
// lists cost in allocations.
static std::atomic<long> allocations{0};

void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using zuv::Record;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kNodes = 10000, kWires = 20000, kSmallElements = 10000;
constexpr int kDraggedOwns = 20, kDraggedWires = 10;

// The window as the drag needs it: paints served on the canvas picture at once or when the
// loop is idle, posted messages queued in order.
class DragHost : public zuv::Host {
 public:
  zuv::MessageResult messageBox(std::string_view, std::string_view, zuv::MessageIcon, zuv::MessageButtons) override {
    return zuv::MessageResult::Ok;
  }
  void invalidate(bool erase) override {
    pending = true;
    erasePending = erasePending || erase;
  }
  void paintNow() override {
    if (!pending) return;
    if (erasePending) image->fill(Qt::white);
    pending = erasePending = false;
    zuv::QtSurface surface(*image);
    zuv::onPaint(*editor, surface);
  }
  void postMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) override {
    posted.push_back({message, wparam, lparam});
  }
  // What the message loop does after an input message: posted messages, then the paint.
  void idle() {
    while (!posted.empty()) {
      const Posted m = posted.front();
      posted.pop_front();
      zuv::onPrivateMessage(*editor, m.message, m.wparam, m.lparam);
    }
    paintNow();
  }

  struct Posted {
    uint32_t message;
    uintptr_t wparam;
    intptr_t lparam;
  };
  std::deque<Posted> posted;
  bool pending = false, erasePending = false;
  zuv::Editor* editor = nullptr;
  QImage* image = nullptr;
};

struct Drag {
  Drag() : editor(host), image(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
    zuv::ensureGuiApplication();
    host.editor = &editor;
    host.image = &image;
    build();
    editor.view.viewLeft = 0, editor.view.viewTop = 0;
    zuv::onViewSize(editor, kScreenWidth, kScreenHeight);
    // Opening paints until the execution levels settle.
    for (int i = 0; i < 10000 && editor.redraw.redrawState != zuv::REDRAW_NONE; ++i) host.paintNow();
  }

  Record add(void (*defaults)(Record), int32_t x, int32_t y) {
    Record r = zuv::addElement(editor.db, editor.host, true);
    defaults(r);
    r.setX(x), r.setY(y), r.setCenterX(x + (r.width() >> 1)), r.setCenterY(y + (r.height() >> 1));
    r.setLabel("elem");
    return r;
  }
  void ownedBy(Record r, uint32_t owner) { r.setOwnerLink(owner), r.setRootLink(owner); }
  Record wire(uint16_t type, uint32_t fromLink, uint32_t toLink) {
    Record w = zuv::addElement(editor.db, editor.host, true);
    zuv::applyWireDefaults(w, type == zuv::ET_SIGNAL_WIRE ? type : uint16_t(zuv::ET_SYNC_WIRE));
    w.setElementType(type);
    const Record from = editor.db.resolveLink(fromLink), to = editor.db.resolveLink(toLink);
    const int32_t sx = from.centerX() + 16, sy = from.centerY(), ex = to.centerX() - 16, ey = to.centerY();
    w.setOwnerLink(fromLink), w.setTargetLink(toLink);
    w.setX(sx), w.setY(sy), w.setWidth(ex), w.setHeight(ey);
    w.setCenterX(sx + (ex - sx) / 2), w.setCenterY(sy + (ey - sy) / 2);
    w.setWirePoint1X(sx + (ex - sx) / 4), w.setWirePoint1Y(sy + (ey - sy) / 4);
    w.setWirePoint3X(sx + 3 * (ex - sx) / 4), w.setWirePoint3Y(sy + 3 * (ey - sy) / 4);
    w.setRingNumber(1), w.setEndRingNumber(1);
    w.setStatus(0x01);
    return w;
  }

  void build() {
    zuv::DiagramDatabase& db = editor.db;
    db.resetToTemplate();
    std::mt19937 random(7);
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<uint32_t> nodes;
    auto randomNode = [&] { return nodes[size_t(uniform(0, kNodes - 1))]; };
    // The dragged node first, in the middle of the screen.
    dragged = add(zuv::applyNodeDefaults, kScreenWidth / 2, kScreenHeight / 2).link();
    nodes.push_back(dragged);
    while (nodes.size() < size_t(kNodes)) {
      Record n = add(zuv::applyNodeDefaults, uniform(20, kScreenWidth - 60), uniform(20, kScreenHeight - 60));
      n.setRingCount(uint8_t(uniform(1, 3)));
      n.setFunctionKind(1);
      nodes.push_back(n.link());
    }
    const uint16_t types[] = {zuv::ET_SYNC_WIRE, zuv::ET_SIGNAL_WIRE, zuv::ET_DATA_WIRE, zuv::ET_SYNC_WIRE_2WAY};
    for (int k = 0; k < kDraggedWires; ++k)
      k % 2 ? wire(zuv::ET_SYNC_WIRE, dragged, randomNode()) : wire(zuv::ET_SYNC_WIRE, randomNode(), dragged);
    for (int k = kDraggedWires; k < kWires; ++k) wire(types[k % 4], randomNode(), randomNode());
    void (*const smalls[])(Record) = {zuv::applyConditionDefaults, zuv::applyActionDefaults,
                                      zuv::applyCommentDefaults, zuv::applyHardwareDefaults};
    const Record centre = db.resolveLink(dragged);
    const int32_t cx = centre.centerX(), cy = centre.centerY();
    for (int k = 0; k < kDraggedOwns; ++k)
      ownedBy(add(smalls[k % 4], cx + uniform(-60, 60), cy + uniform(-50, 50)), dragged);
    // A node whose wires go to its neighbours, the usual case: the drag's passes then stay
    // in a small part of the screen.
    local = add(zuv::applyNodeDefaults, kScreenWidth / 4, kScreenHeight / 4).link();
    const Record l = db.resolveLink(local);
    int wired = 0;
    for (size_t i = 1; i < nodes.size() && wired < kDraggedWires; ++i) {
      const Record n = db.resolveLink(nodes[i]);
      if (std::abs(n.centerX() - l.centerX()) > 150 || std::abs(n.centerY() - l.centerY()) > 150) continue;
      wired % 2 ? wire(zuv::ET_SYNC_WIRE, local, nodes[i]) : wire(zuv::ET_SYNC_WIRE, nodes[i], local);
      ++wired;
    }
    for (int k = 0; k < kDraggedOwns; ++k)
      ownedBy(add(smalls[k % 4], l.centerX() + uniform(-60, 60), l.centerY() + uniform(-50, 50)), local);
    for (int k = kDraggedOwns; k < kSmallElements; ++k) {
      const uint32_t owner = randomNode();
      const Record o = db.resolveLink(owner);
      ownedBy(add(smalls[k % 4], o.centerX() + uniform(-60, 60), o.centerY() + uniform(-50, 50)), owner);
    }
  }

  zuv::Point client(int32_t worldX, int32_t worldY) const {
    return {worldX - editor.view.viewLeft, worldY - editor.view.viewTop};
  }

  DragHost host;
  zuv::Editor editor;
  QImage image;
  uint32_t dragged = 0, local = 0;
};

Drag& drag() {
  static Drag d;
  return d;
}

void BM_DragStep(benchmark::State& state) {
  Drag& d = drag();
  const Record node = d.editor.db.resolveLink(d.dragged);
  zuv::Point p = d.client(node.centerX(), node.centerY());
  zuv::onLeftButtonDown(d.editor, p.x, p.y, zuv::MK_LBUTTON);
  zuv::onMouseMove(d.editor, p.x, p.y, zuv::MK_LBUTTON);  // the first move starts the drag
  d.host.idle();
  int step = 0;
  for (auto _ : state) {
    // Back and forth by 10 pixels, so the node stays among its neighbours.
    p.x += (step++ & 1) ? -10 : 10;
    zuv::onMouseMove(d.editor, p.x, p.y, zuv::MK_LBUTTON);
    d.host.idle();
    benchmark::DoNotOptimize(d.image.constBits());
  }
  zuv::onLeftButtonUp(d.editor, p.x, p.y, 0);
  d.host.idle();
  // Scheduling the erase and draw of more elements than the lists hold allocates nothing.
  const long before = allocations;
  for (uint32_t i = 0; i < 200; ++i) {
    zuv::scheduleErase(d.editor, d.editor.db.recordAt(i));
    zuv::scheduleDraw(d.editor, d.editor.db.recordAt(i));
  }
  state.counters["list_allocations"] = double(allocations - before);
  d.editor.redraw.eraseList.clear();
  d.editor.redraw.drawList.clear();
  state.counters["owned"] = kDraggedOwns;
  state.counters["wires_on_it"] = kDraggedWires;
}
BENCHMARK(BM_DragStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Presses on the node at p and drags it 10 units, to the right and back on alternate steps,
// with the drag's posted steps run: what a release then ends.
void pressAndMoveTenUnits(Drag& d, zuv::Point& p, int step) {
  zuv::onLeftButtonDown(d.editor, p.x, p.y, zuv::MK_LBUTTON);
  zuv::onMouseMove(d.editor, p.x, p.y, zuv::MK_LBUTTON);
  p.x += (step & 1) ? -10 : 10;
  zuv::onMouseMove(d.editor, p.x, p.y, zuv::MK_LBUTTON);
  d.host.idle();
}

// The end of a drag: the release and the repaint that leaves the window as a full repaint
// draws it (the drag's steps before it are not timed). Arguments as below.
void BM_DragReleaseWithItsFinalRepaint(benchmark::State& state) {
  Drag& d = drag();
  const Record node = d.editor.db.resolveLink(state.range(0) ? d.local : d.dragged);
  zuv::Point p = d.client(node.centerX(), node.centerY());
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pressAndMoveTenUnits(d, p, step++);
    state.ResumeTiming();
    zuv::onLeftButtonUp(d.editor, p.x, p.y, 0);
    d.host.idle();
    benchmark::DoNotOptimize(d.image.constBits());
  }
}
BENCHMARK(BM_DragReleaseWithItsFinalRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The repaint alone that a release leaves the window with: only where the drag's passes
// erased or drew, or the whole window when that is cheaper (the release's own work, its
// undo step among it, is not timed). Argument 0: the node wired across the screen; 1: the
// node wired to its neighbours.
void BM_FinalRepaintAfterARelease(benchmark::State& state) {
  Drag& d = drag();
  const Record node = d.editor.db.resolveLink(state.range(0) ? d.local : d.dragged);
  zuv::Point p = d.client(node.centerX(), node.centerY());
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    pressAndMoveTenUnits(d, p, step++);
    zuv::onLeftButtonUp(d.editor, p.x, p.y, 0);
    const bool region = !d.host.erasePending;
    state.ResumeTiming();
    d.host.idle();
    benchmark::DoNotOptimize(d.image.constBits());
    state.counters["region"] = region;
  }
}
BENCHMARK(BM_FinalRepaintAfterARelease)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_FullRepaintOfTheSameDiagram(benchmark::State& state) {
  Drag& d = drag();
  for (auto _ : state) {
    zuv::drawInFullOnNextPaint(d.editor);
    d.host.invalidate(true);
    d.host.paintNow();
    benchmark::DoNotOptimize(d.image.constBits());
  }
  state.counters["records"] = d.editor.db.recordCount();
}
BENCHMARK(BM_FullRepaintOfTheSameDiagram)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
