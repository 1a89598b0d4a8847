// The rules of execution-level propagation.
#include "view/execution_levels.h"

#include <cstdint>
#include <vector>

#include "database/ring_inputs.h"
#include "session/editor.h"
#include "view/call_graph_index.h"
#include "view/clone_wire_index.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"
#include "view/view_handlers.h"
#include "view/wire_renderer.h"

namespace zuv {

namespace {

// Walks from `from` to the element each step names until `target` is reached (true),
// a step names nothing, or an element repeats (false). Brent's cycle detection keeps the
// walk within a small multiple of the elements visited, without memory.
template <typename Step>
bool walkReaches(Record from, Record target, Step&& step) {
  Record node = from, saved = from;
  uint64_t power = 1, length = 0;
  for (;;) {
    if (node == target) return true;
    const Record next = step(node);
    if (!next) return false;
    node = next;
    if (node == saved) return false;
    if (++length == power) {
      saved = node;
      power <<= 1;
      length = 0;
    }
  }
}

// The node's first synchronous ring-1 input wire, found among the wires at the node.
Record firstRingOneInput(DiagramDatabase& db, const CloneWireIndex& wires, Record node) {
  RingOneInputs tally;
  for (uint32_t link : wires.wiresAt(node.link())) {
    if (Record w = db.resolveLink(link)) addRingOneInput(tally, w, node);
    if (tally.first) break;
  }
  return tally.first;
}

}  // namespace

bool isExecutionFlowWire(Record wire) {
  const uint16_t t = wire.elementType();
  return t == ET_SYNC_WIRE || t == ET_SYNC_WIRE_2WAY || t == ET_SYNC_WIRE_2WAY_B;
}

bool closesCallCycle(DiagramDatabase& db, const CloneWireIndex& wires, Record wire) {
  if (wire.elementType() != ET_SYNC_WIRE) return false;
  const Record start = db.resolveLink(wire.ownerLink()), end = db.resolveLink(wire.targetLink());
  if (!start || !end) return false;
  return walkReaches(start, end, [&](Record node) {
    const Record input = firstRingOneInput(db, wires, node);
    return input ? db.resolveLink(input.ownerLink()) : Record{};
  });
}

Record levelSourceOf(DiagramDatabase& db, const CloneWireIndex& wires, Record node) {
  if (!node) return {};
  for (uint32_t link : wires.wiresAt(node.link())) {
    const Record w = db.resolveLink(link);
    if (w && w.isInUse() && isExecutionFlowWire(w) && w.targetLink() == node.link() && w.ownerLink() != node.link() &&
        !w.cycleMark() && w.endRingNumber() == 1 && db.resolveLink(w.ownerLink()))
      return w;
  }
  return {};
}

bool levelFeedsBack(DiagramDatabase& db, const CloneWireIndex& wires, Record wire) {
  const Record start = db.resolveLink(wire.ownerLink()), end = db.resolveLink(wire.targetLink());
  if (!start || !end) return false;
  return walkReaches(start, end, [&](Record node) {
    const Record source = levelSourceOf(db, wires, node);
    return source ? db.resolveLink(source.ownerLink()) : Record{};
  });
}

namespace {

bool settleAtOnce = true;

// Snaps of every wire after which ends that still move are left to the repaints.
constexpr int kMaxResnaps = 8;

enum class Handed : uint8_t { Nothing, Marked, Changed };

// handOnLevel's decision for a wire whose level differs from its ring-1 end node's.
Handed handOnDifferingLevel(PaintContext& ctx, Record w, Record start, Record end, uint8_t level) {
  DiagramDatabase& db = ctx.db();
  bool closes, sets;
  if (settleAtOnce) {
    const CallGraphIndex& graph = ctx.callGraph();
    closes = w.elementType() == ET_SYNC_WIRE && graph.inputWalkReaches(start, end);
    sets = !closes && graph.levelSource(end) == w && !graph.sourceWalkReaches(start, end);
  } else {
    closes = closesCallCycle(db, ctx.wireIndex(), w);
    sets = !closes && levelSourceOf(db, ctx.wireIndex(), end) == w && !levelFeedsBack(db, ctx.wireIndex(), w);
  }
  if (closes) {
    w.setMarkFlags(w.markFlags() | 0x04);
    ctx.callGraphChanged();
    return Handed::Marked;
  }
  if (!sets) return Handed::Nothing;
  end.setFlowLevel(level);
  ctx.levelsChanged = true;
  if (ctx.editor.redraw.nextRedrawState < REDRAW_FULL) ctx.editor.redraw.nextRedrawState = REDRAW_FULL;
  return Handed::Changed;
}

Handed handOn(PaintContext& ctx, Record w, Record start, Record end) {
  // Links of a damaged file: a wire that starts on itself would lower its own level on every
  // draw, and a free record at the end would be handed a level on every pass, each asking
  // for another repaint.
  if (start == w) return Handed::Nothing;
  const uint8_t level = uint8_t(start.flowLevel() + w.ringNumber() - 1);
  w.setFlowLevel(level);
  if (!end || w.cycleMark() || start == end) return Handed::Nothing;
  // Only a node keeps the level it is given: a wire or a condition at the end would set
  // its own again on its next draw, and the two would undo each other forever.
  if (w.endRingNumber() != 1 || !end.isInUse() || end.elementType() != ET_NODE || end.flowLevel() == level)
    return Handed::Nothing;
  return handOnDifferingLevel(ctx, w, start, end, level);
}

// A wire the full pass draws, with the elements its ends name.
struct FlowWire {
  Record wire, start, end;
};

// The execution-flow wires with a start element that the full pass draws, in its order.
std::vector<FlowWire> drawnFlowWires(PaintContext& ctx) {
  Editor& editor = ctx.editor;
  DiagramDatabase& db = editor.db;
  const bool everything = db.scrollPrefs() & 0x08;
  std::vector<FlowWire> wires;
  const uint32_t n = db.recordCount();
  for (uint32_t i = 0; i < n; ++i) {
    Record w = db.recordAt(i);
    if (!w.isInUse() || w.elementType() == ET_INVALID || viewHandlersOf(w).drawElement != &drawWire ||
        !isExecutionFlowWire(w))
      continue;
    const Record start = db.resolveLink(w.ownerLink());
    if (!start || !(everything || isElementNearView(editor, w))) continue;
    wires.push_back({w, start, db.resolveLink(w.targetLink())});
  }
  return wires;
}

// The repaints' outcome when no wire can be cycle-marked: without new marks the level
// sources stay as they are, and each node whose source wire is drawn and does not feed
// back ends at its source's start level plus the source's start ring less one. Those
// source wires form trees (a chain of them that came round would feed back), so each
// node's level is worked out once, after the node above it.
bool settleAlongSources(PaintContext& ctx, const std::vector<FlowWire>& wires) {
  DiagramDatabase& db = ctx.db();
  const CallGraphIndex& graph = ctx.callGraph();
  const uint32_t n = db.recordCount();
  std::vector<int32_t> above(n, -1);  // the start of the node's source wire, by node
  std::vector<uint8_t> step(n, 0);
  for (const FlowWire& f : wires) {
    if (!f.end || f.end.elementType() != ET_NODE || f.wire.endRingNumber() != 1 || f.start == f.end ||
        !(graph.levelSource(f.end) == f.wire) || graph.sourceWalkReaches(f.start, f.end))
      continue;
    above[f.end.index()] = int32_t(f.start.index());
    step[f.end.index()] = uint8_t(f.wire.ringNumber() - 1);
  }
  std::vector<uint8_t> done(n, 0);
  std::vector<uint32_t> path;
  bool changed = false;
  for (uint32_t i = 0; i < n; ++i) {
    // Up to a node that is settled or has no source, then down again.
    path.clear();
    for (uint32_t at = i; !done[at] && above[at] >= 0 && path.size() <= n; at = uint32_t(above[at])) path.push_back(at);
    for (size_t k = path.size(); k-- > 0;) {
      const uint32_t node = path[k];
      Record r = db.recordAt(node);
      const uint8_t level = uint8_t(db.recordAt(uint32_t(above[node])).flowLevel() + step[node]);
      changed = changed || r.flowLevel() != level;
      r.setFlowLevel(level);
      done[node] = 1;
    }
    done[i] = 1;
  }
  for (const FlowWire& f : wires) f.wire.setFlowLevel(uint8_t(f.start.flowLevel() + f.wire.ringNumber() - 1));
  return changed;
}

// The levels and cycle marks the repaints would settle to from here; true when a level
// changed, that is when the next repaint would have changed one too.
bool settleLevels(PaintContext& ctx) {
  const std::vector<FlowWire> wires = drawnFlowWires(ctx);
  // A wire that may be cycle-marked makes the outcome depend on the order the wires are
  // drawn in: the repaints' passes are then run as they would come, without drawing.
  bool markable = false;
  for (const FlowWire& f : wires) {
    markable = markable || (f.wire.elementType() == ET_SYNC_WIRE && f.end && !f.wire.cycleMark() && f.start != f.end &&
                            f.wire.endRingNumber() == 1 && f.end.elementType() == ET_NODE &&
                            ctx.callGraph().inputWalkReaches(f.start, f.end));
  }
  if (!markable) return settleAlongSources(ctx, wires);
  // Each pass that changes something moves a level on by a hop or marks a wire: a bound
  // well past any diagram's passes keeps a damaged one from running on.
  const size_t maxPasses = 2 * wires.size() + 16;
  bool changedLevel = false;
  for (size_t pass = 0; pass < maxPasses; ++pass) {
    bool changed = false;
    for (const FlowWire& f : wires) {
      const Handed handed = handOn(ctx, f.wire, f.start, f.end);
      changed = handed != Handed::Nothing || changed;
      changedLevel = handed == Handed::Changed || changedLevel;
    }
    if (!changed) break;
  }
  return changedLevel;
}

// Every wire the full pass draws, snapped again as its draw would; false when that
// changed nothing.
bool resnapDrawnWires(PaintContext& ctx) {
  Editor& editor = ctx.editor;
  DiagramDatabase& db = editor.db;
  const bool everything = db.scrollPrefs() & 0x08;
  const uint32_t n = db.recordCount();
  bool changed = false;
  for (uint32_t i = 0; i < n; ++i) {
    Record w = db.recordAt(i);
    if (w.isInUse() && w.elementType() != ET_INVALID && viewHandlersOf(w).drawElement == &drawWire &&
        (everything || isElementNearView(editor, w)))
      changed = resnapWire(ctx, w) || changed;
  }
  return changed;
}

}  // namespace

void setLevelsSettleAtOnce(bool atOnce) { settleAtOnce = atOnce; }
bool levelsSettleAtOnce() { return settleAtOnce; }

uint8_t handOnLevel(PaintContext& ctx, Record wire, Record start, Record end) {
  handOn(ctx, wire, start, end);
  return wire.flowLevel();
}

void settleExecutionLevels(PaintContext& ctx) {
  Editor& editor = ctx.editor;
  if (!settleAtOnce || !ctx.levelsChanged || !editor.db.hasValidLayout()) return;
  // A wire being placed asks for draw passes of its own, and a focus element not shown
  // yet moves the view at the next paint: those repaints go one hop at a time.
  const int mode = editor.edit.editMode;
  if (mode == EM_NEW_FOLLOWING || mode == EM_NEW_PLACING || editor.view.focusElement) return;
  if (!settleLevels(ctx)) return;
  // Those repaints would each have snapped every wire's ends again, and a snap can move an
  // end that the one before left: the wires are snapped until they rest, as the repaints
  // would leave them (a diagram that needs fewer repaints than its ends need snaps ends
  // otherwise), and the ring numbers the snaps refresh may change levels once more.
  for (int pass = 0; pass < kMaxResnaps && resnapDrawnWires(ctx); ++pass) {
  }
  settleLevels(ctx);
}

}  // namespace zuv
