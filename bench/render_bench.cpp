// Full repaints of a crowded diagram: 10,000 nodes, 20,000 wires (half of them
// execution-flow wires in chains, so levels are handed on) and 10,000 small elements,
// all in one screen at normal size; and the follow-up paints the level propagation asks
// for after the diagram is opened.
#include <benchmark/benchmark.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "app/qtgui/paint_threads.h"
#include "app/qtgui/qt_surface.h"
#include "database/element_creation.h"
#include "examples/null_surface.h"
#include "session/editor.h"
#include "support/quiet_host.h"
#include "view/node_geometry.h"
#include "view/paint_driver.h"
#include "view/view_ops.h"

namespace {

using zuv::Record;

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;
constexpr int kChains = 500, kChainNodes = 20;  // 10,000 nodes
constexpr int kOtherWires = 10000, kSmallElements = 10000;

struct Built {
  std::vector<uint8_t> image;  // the diagram as opened: every level 0
  int executionWires = 0, otherWires = 0, longestChain = 0;
};

// A point on ring k of the node, towards (tx, ty).
zuv::Point onRing(Record n, int k, int32_t tx, int32_t ty) {
  const zuv::RingCentre c = zuv::ringCentre(n, k);
  const double dx = tx - double(c.x), dy = ty - double(c.y), d = std::max(1.0, std::hypot(dx, dy));
  const double radius = n.isTotemPole() ? 16 : 16 + 8 * (k - 1);
  return {int32_t(std::lround(double(c.x) + radius * dx / d)), int32_t(std::lround(double(c.y) + radius * dy / d))};
}

Record wire(zuv::Editor& editor, uint16_t type, Record from, int fromRing, Record to, int toRing) {
  const uint32_t fromLink = from.link(), toLink = to.link();
  Record w = zuv::addElement(editor.db, editor.host, true);
  const bool signal = type == zuv::ET_SIGNAL_WIRE || type == zuv::ET_SIGNAL_WIRE_2WAY;
  zuv::applyWireDefaults(w, signal ? type : uint16_t(zuv::ET_SYNC_WIRE));
  w.setElementType(type);
  from = editor.db.resolveLink(fromLink);
  to = editor.db.resolveLink(toLink);
  const zuv::Point s = onRing(from, fromRing, to.centerX(), to.centerY());
  const zuv::Point e = onRing(to, toRing, from.centerX(), from.centerY());
  w.setOwnerLink(fromLink), w.setTargetLink(toLink);
  w.setX(s.x), w.setY(s.y), w.setWidth(e.x), w.setHeight(e.y);
  w.setWirePoint1X(s.x + (e.x - s.x) / 4), w.setWirePoint1Y(s.y + (e.y - s.y) / 4);
  w.setCenterX(s.x + (e.x - s.x) / 2), w.setCenterY(s.y + (e.y - s.y) / 2);
  w.setWirePoint3X(s.x + 3 * (e.x - s.x) / 4), w.setWirePoint3Y(s.y + 3 * (e.y - s.y) / 4);
  w.setRingNumber(uint8_t(fromRing)), w.setEndRingNumber(uint8_t(toRing));
  w.setStatus(0x01);
  return w;
}

Built buildDiagram() {
  zuv::test::QuietHost host;
  zuv::Editor editor(host);
  zuv::DiagramDatabase& db = editor.db;
  db.resetToTemplate();
  std::mt19937 random(2024);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

  // Nodes: each chain wanders across the screen in short steps, mixing the layouts.
  std::vector<uint32_t> nodes;
  for (int c = 0; c < kChains; ++c) {
    int x = uniform(40, kScreenWidth - 240), y = uniform(60, kScreenHeight - 160);
    for (int i = 0; i < kChainNodes; ++i) {
      db.setDisplayPrefs(uint8_t(((c + i) % 3) * 4));
      Record n = zuv::addElement(editor.db, editor.host, true);
      zuv::applyNodeDefaults(n);
      n.setRingCount(uint8_t(c == 0 ? 3 : 1 + (i * 7 + c) % 4));
      n.setFunctionKind(uint8_t(i == 0 ? 1 : (c + i) % 4));
      n.setLabel("node");
      n.setX(x), n.setY(y), n.setCenterX(x + 16), n.setCenterY(y + 16);
      nodes.push_back(n.link());
      x = std::clamp(x + uniform(-30, 70), 20, kScreenWidth - 80);
      y = std::clamp(y + uniform(-50, 50), 40, kScreenHeight - 140);
    }
  }
  auto node = [&](int chain, int i) { return db.resolveLink(nodes[size_t(chain * kChainNodes + i)]); };

  // Execution flow, stored in shuffled order: each chain a run of 1-way wires from ring 2
  // (or 1) to ring 1 of the next node; every chain head called by a node of chain 0.
  struct Flow {
    uint16_t type;
    uint32_t from, to;
    int fromRing;
  };
  std::vector<Flow> flows;
  for (int c = 0; c < kChains; ++c) {
    for (int i = 0; i + 1 < kChainNodes; ++i) {
      const Record from = node(c, i);
      flows.push_back({zuv::ET_SYNC_WIRE, from.link(), node(c, i + 1).link(), from.ringCount() >= 2 ? 2 : 1});
    }
    if (c > 0)
      flows.push_back({zuv::ET_SYNC_WIRE_2WAY, node(0, uniform(0, kChainNodes - 1)).link(), node(c, 0).link(), 2});
  }
  std::shuffle(flows.begin(), flows.end(), random);
  Built built;
  for (const Flow& f : flows) wire(editor, f.type, db.resolveLink(f.from), f.fromRing, db.resolveLink(f.to), 1);
  built.executionWires = int(flows.size());
  built.longestChain = 2 * (kChainNodes - 1) + 1;

  // Other wires between neighbours along the chains: signals, data, hardware, mutual
  // exclusion.
  const uint16_t others[] = {zuv::ET_SIGNAL_WIRE, zuv::ET_SIGNAL_WIRE_2WAY, zuv::ET_DATA_WIRE,
                             zuv::ET_HARDWARE_WIRE, zuv::ET_MUTEX_WIRE};
  for (int k = 0; k < kOtherWires; ++k) {
    const int c = uniform(0, kChains - 1), i = uniform(0, kChainNodes - 3);
    const Record from = node(c, i);
    wire(editor, others[k % 5], from, from.ringCount(), node(c, i + 2), 1);
  }
  built.otherWires = kOtherWires;

  // Small elements beside random nodes: data of every kind, hardware, comments,
  // conditions and actions on rings, and the three icons.
  for (int k = 0; k < kSmallElements; ++k) {
    const uint32_t ownerLink = nodes[size_t(uniform(0, int(nodes.size()) - 1))];
    Record r = zuv::addElement(editor.db, editor.host, true);
    const Record owner = db.resolveLink(ownerLink);
    const int32_t x = owner.centerX() + uniform(-60, 60), y = owner.centerY() + uniform(-50, 50);
    bool owned = true;
    switch (k % 10) {
      case 0: zuv::applyDataDefaults(r, zuv::DK_SIMPLE); break;
      case 1: zuv::applyDataDefaults(r, uint8_t(0x20 * (1 + k / 10 % 4))); break;
      case 2: zuv::applyHardwareDefaults(r); break;
      case 3: zuv::applyCommentDefaults(r), r.setElementText("note\r\nmore"), owned = k % 20 == 3; break;
      case 4: zuv::applyConditionDefaults(r), r.setRingNumber(1), r.setElementText("x > 0"); break;
      case 5: zuv::applyActionDefaults(r), r.setRingNumber(owner.ringCount()), r.setElementText("go();"); break;
      case 6: zuv::applyConditionDefaults(r), r.setMarkFlags(2), r.setRingNumber(owner.ringCount()); break;
      case 7: zuv::applyExecIconDefaults(r), owned = false; break;
      case 8: zuv::applyTextFileIconDefaults(r); break;
      default: zuv::applyMakeIconDefaults(r); break;
    }
    r.setLabel("elem");
    r.setX(x), r.setY(y), r.setCenterX(x + (r.width() >> 1)), r.setCenterY(y + (r.height() >> 1));
    if (owned) r.setOwnerLink(ownerLink), r.setRootLink(ownerLink);
  }
  db.setDisplayPrefs(0x03);  // colour-coded rings and white-space bands
  built.image = db.block();
  return built;
}

const Built& diagram() {
  static const Built built = buildDiagram();
  return built;
}

struct Canvas {
  Canvas() : editor(host), image(kScreenWidth, kScreenHeight, QImage::Format_RGB32) {
    zuv::ensureGuiApplication();
    open();
  }
  // The diagram as just opened, shown in a screen-sized window.
  void open() {
    settled = false;
    editor.db.replaceBlock(diagram().image);
    editor.view.viewLeft = 0, editor.view.viewTop = 0;
    zuv::onViewSize(editor, kScreenWidth, kScreenHeight);
  }
  // One paint as the window serves it; true when it asked for another.
  bool paint() {
    image.fill(Qt::white);
    zuv::QtSurface surface(image);
    zuv::paintDiagram(editor, surface);
    return editor.redraw.redrawState != zuv::REDRAW_NONE;
  }
  // Full repaints until none follows; the number of follow-up paints.
  int settle() {
    editor.redraw.redrawState = zuv::REDRAW_FULL;
    int followUps = 0;
    while (paint() && followUps < 10000) ++followUps;
    return followUps;
  }
  void settleOnce() {
    if (!settled) settle();
    settled = true;
  }
  zuv::test::QuietHost host;
  zuv::Editor editor;
  QImage image;
  bool settled = false;
};

Canvas& canvas() {
  static Canvas c;
  return c;
}

void BM_FullRepaint(benchmark::State& state) {
  Canvas& c = canvas();
  c.settleOnce();
  c.editor.db.setDisplayPrefs(uint8_t(state.range(0)));
  const int workers = state.range(1) ? 0 : zuv::PaintThreads::defaultCount();
  zuv::QtSurface::setBandWorkers(workers);
  for (auto _ : state) {
    c.editor.redraw.redrawState = zuv::REDRAW_FULL;
    c.paint();
    benchmark::DoNotOptimize(c.image.constBits());
  }
  state.counters["nodes"] = kChains * kChainNodes;
  state.counters["wires"] = diagram().executionWires + diagram().otherWires;
  state.counters["small"] = kSmallElements;
  state.counters["workers"] = workers;
  zuv::QtSurface::setBandWorkers(-1);
}
// Display preferences 0 (plain) and 3 (colour-coded rings and white-space bands, as the
// diagram is stored); drawn with this machine's default workers (0) and on the
// caller's thread alone (1).
BENCHMARK(BM_FullRepaint)->ArgsProduct({{0, 3}, {0, 1}})->Unit(benchmark::kMillisecond)->UseRealTime();

// The same repaint on a surface that draws nothing: snapping, levels, texts and the
// record walk, without the rasterisation.
void BM_FullRepaintWithoutPixels(benchmark::State& state) {
  Canvas& c = canvas();
  c.settleOnce();
  c.editor.db.setDisplayPrefs(uint8_t(state.range(0)));
  zuv::examples::NullSurface surface;  // what the renderers cost beside the rasterisation
  for (auto _ : state) {
    c.editor.redraw.redrawState = zuv::REDRAW_FULL;
    zuv::paintDiagram(c.editor, surface);
  }
}
BENCHMARK(BM_FullRepaintWithoutPixels)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

// Opening the diagram: the first full repaint and the follow-ups the level propagation
// asks for, until the levels settle.
void BM_OpenAndSettle(benchmark::State& state) {
  Canvas& c = canvas();
  int followUps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    c.open();
    state.ResumeTiming();
    followUps = c.settle();
  }
  state.counters["follow_up_paints"] = followUps;
  state.counters["longest_chain"] = diagram().longestChain;
  state.counters["execution_wires"] = diagram().executionWires;
}
BENCHMARK(BM_OpenAndSettle)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
