// SPDX-License-Identifier: MIT
// The rules of execution-level propagation.
#include "view/execution_levels.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "database/record_flags.h"
#include "database/ring_inputs.h"
#include "session/editor.h"
#include "view/call_graph_index.h"
#include "view/clone_wire_index.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"
#include "view/text_element_renderer.h"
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
  return walkReaches(start, end, [&](Record element) {
    if (const Record from = levelCopiedFrom(db, element)) return from;
    const Record source = keepsHandedLevel(db, element) ? levelSourceOf(db, wires, element) : Record{};
    return source ? db.resolveLink(source.ownerLink()) : Record{};
  });
}

namespace {

bool settleAtOnce = true;

// Marked: the wire got the cycle mark and the walks changed with it; MarkedAlone: they did
// not (an earlier wire at its end sets the end's steps).
enum class Handed : uint8_t { Nothing, Marked, MarkedAlone, Changed };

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
    w.setMarkFlags(w.markFlags() | kMarkCycle);
    return ctx.wireStepChanged(w) ? Handed::Marked : Handed::MarkedAlone;
  }
  if (!sets) return Handed::Nothing;
  end.setFlowLevel(level);
  ctx.levelsChanged = true;
  if (ctx.editor.redraw.nextRedrawState < REDRAW_FULL) ctx.editor.redraw.nextRedrawState = REDRAW_FULL;
  return Handed::Changed;
}

uint8_t levelHandedOn(Record w, Record start) { return uint8_t(start.flowLevel() + w.ringNumber() - 1); }

// The wire's level reaches its end node only past these tests: the draw then either
// marks the wire or hands the level on.
bool handsOnToEnd(DiagramDatabase& db, Record w, Record start, Record end, uint8_t level) {
  return end && !w.cycleMark() && start != end && w.endRingNumber() == 1 && keepsHandedLevel(db, end) &&
         end.flowLevel() != level;
}

Handed handOn(PaintContext& ctx, Record w, Record start, Record end) {
  // Links of a damaged file: a wire that starts on itself would lower its own level on every
  // draw and hand it on.
  if (start == w) return Handed::Nothing;
  const uint8_t level = levelHandedOn(w, start);
  w.setFlowLevel(level);
  if (!handsOnToEnd(ctx.db(), w, start, end, level)) return Handed::Nothing;
  return handOnDifferingLevel(ctx, w, start, end, level);
}

bool drawnAsRingElement(Record r) {
  const auto draw = viewHandlersOf(r).drawElement;
  return draw == &drawCondition || draw == &drawAction;
}

// The full repaints that a changed level asks for, one after another, run without drawing
// up to the one that changes no node's level, which is left to the follow-up repaint. Each
// repaint visits the elements the full pass draws in record order: the elements that copy
// a level (execution-flow wires, handing it on as they go; conditions and actions), and
// every wire, snapped once more after its level (a snap that moves an end on or off ring 1
// changes the level sources of the wires after it). An element whose inputs did not change
// since its last visit would write what it holds, so a repaint visits only the elements
// whose inputs changed, and the wires whose ends still move.
class FollowUpRepaints {
 public:
  explicit FollowUpRepaints(PaintContext& ctx) : ctx_(ctx), db_(ctx.db()), n_(db_.recordCount()) {}

  void run() {
    collect();
    everyActorFrom_ = 0;
    // A repaint that changes a level moves it on by a hop or marks a wire: bounds well past
    // any diagram's repaints keep a damaged one (levels that go round for ever) from running
    // on, and the work of a paint linear in the diagram whatever its wires. The repaints
    // then go on one at a time, as they would have.
    const size_t maxRepaints = 2 * actors_.size() + 16;
    const uint64_t budget = kWorkPerElement * (uint64_t(actors_.size()) + moving_.size()) + kWorkPerElement * 16;
    for (size_t repaint = 0; repaint < maxRepaints && work_ < budget; ++repaint) {
      if (levelsFollowNodesAlone()) return settleAlongSources();
      if (!repaintChangesNodeLevel()) return;
      for (uint32_t i : nextRepaint_) {
        queuedNext_[i] = 0;
        queue(i, 0, true);
      }
      nextRepaint_.clear();
      if (everyActorNext_) everyActorFrom_ = 0;
      everyActorNext_ = false;
    }
  }

 private:
  enum Kind : uint8_t { None, Wire, RingElement };
  static constexpr uint32_t kNowhere = UINT32_MAX;
  // The follow-up repaints of a paint visit, queue and snap at most this many times as many
  // elements as they may visit.
  static constexpr uint64_t kWorkPerElement = 16;

  void count(uint64_t steps = 1) {
    work_ += steps;
    levelPropagationWork() += steps;
  }

  // The elements the full pass draws that copy a level, with the elements whose levels each
  // one reads, and the wires it draws.
  void collect() {
    Editor& editor = ctx_.editor;
    const bool everything = db_.scrollPrefs() & 0x08, colours = db_.displayPrefs() & 0x01;
    kind_.assign(n_, None);
    drawn_.assign(n_, 0);
    queuedNow_.assign(n_, 0);
    queuedNext_.assign(n_, 0);
    std::vector<std::pair<uint32_t, uint32_t>> reads;  // (element read, actor)
    for (uint32_t i = 0; i < n_; ++i) {
      Record r = db_.recordAt(i);
      if (!r.isInUse() || r.elementType() == ET_INVALID || !(everything || isElementNearView(editor, r))) continue;
      const Record from = db_.resolveLink(r.ownerLink());
      if (viewHandlersOf(r).drawElement == &drawWire) {
        moving_.push_back(i);
        drawn_[i] = 1;
        if (!isExecutionFlowWire(r) || !from || from == r) continue;
        kind_[i] = Wire;
        if (const Record end = db_.resolveLink(r.targetLink())) reads.emplace_back(end.index(), i);
      } else if (drawnAsRingElement(r) && colours && from) {
        kind_[i] = RingElement;
        drawn_[i] = 1;
      } else {
        continue;
      }
      actors_.push_back(i);
      reads.emplace_back(from.index(), i);
    }
    readersStart_.assign(size_t(n_) + 1, 0);
    for (const auto& [read, actor] : reads) ++readersStart_[read + 1];
    for (size_t i = 1; i < readersStart_.size(); ++i) readersStart_[i] += readersStart_[i - 1];
    readers_.resize(reads.size());
    std::vector<uint32_t> next(readersStart_.begin(), readersStart_.end() - 1);
    for (const auto& [read, actor] : reads) readers_[next[read]++] = actor;
  }

  // Actor i is visited again: later in this repaint when it comes after `at` (or `now`),
  // else in the next one.
  void queue(uint32_t i, uint32_t at, bool now) {
    count();
    if (now || i > at) {
      if (!queuedNow_[i]) queuedNow_[i] = 1, thisRepaint_.push(i);
    } else if (!queuedNext_[i]) {
      queuedNext_[i] = 1;
      nextRepaint_.push_back(i);
    }
  }

  void levelChanged(uint32_t element, uint32_t at) {
    for (uint32_t k = readersStart_[element]; k < readersStart_[element + 1]; ++k) queue(readers_[k], at, false);
  }

  // The walks changed at `at`: every wire may decide otherwise from there on, so every
  // actor after it is visited in this repaint and every one in the next. Kept as a position
  // in the actors, not queued one by one: the walks can change at every wire.
  void walksChanged(uint32_t at) {
    count();
    structureChanged_ = true;
    everyActorNext_ = true;
    const size_t after = size_t(std::upper_bound(actors_.begin(), actors_.end(), at) - actors_.begin());
    everyActorFrom_ = std::min(everyActorFrom_, after);
  }

  // What a repaint writes into a record: the wire fields from the start point (offset 36)
  // to the curve cache's last (offset 124), the level (offset 102) among them, and the
  // marks.
  struct Saved {
    static constexpr size_t kFrom = 36, kSize = 128 - 36;
    Record record;
    uint8_t marks;
    std::array<uint8_t, kSize> fields;
    explicit Saved(Record r) : record(r), marks(r.markFlags()) { std::memcpy(fields.data(), r.data() + kFrom, kSize); }
    void restore() const {
      record.setMarkFlags(marks);
      std::memcpy(record.data() + kFrom, fields.data(), kSize);
    }
  };

  void setLevel(uint32_t i, bool& nodeChanged) {
    Record r = db_.recordAt(i);
    const uint8_t level = r.flowLevel();
    const Record from = db_.resolveLink(r.ownerLink());
    if (kind_[i] == RingElement) {
      r.setFlowLevel(uint8_t(from.flowLevel() + r.ringNumber() - 1));
    } else {
      const Record end = db_.resolveLink(r.targetLink());
      const Handed handed = handOn(ctx_, r, from, end);
      if (handed == Handed::Changed) {
        nodeChanged = true;
        levelChanged(end.index(), i);
      } else if (handed == Handed::Marked) {
        walksChanged(i);
      } else if (handed == Handed::MarkedAlone) {
        structureChanged_ = true;
      }
    }
    if (r.flowLevel() != level) levelChanged(i, i);
  }

  // A wire whose ring numbers changed sets its level again in the next repaint; one whose
  // ends came to rest, or that moved out of the view (and is no longer drawn), is snapped
  // no more.
  bool snap(uint32_t i) {
    count();
    Record w = db_.recordAt(i);
    const uint8_t startRing = w.ringNumber(), endRing = w.endRingNumber();
    ctx_.walksMayHaveChanged = false;
    if (!resnapWire(ctx_, w)) return false;
    if (w.ringNumber() != startRing || w.endRingNumber() != endRing) {
      if (kind_[i] == Wire) queue(i, i, false);
      if (ctx_.walksMayHaveChanged) {
        walksChanged(i);
      } else if ((endRing == 1) != (w.endRingNumber() == 1) && isExecutionFlowWire(w)) {
        structureChanged_ = true;
      }
    }
    if (!(db_.scrollPrefs() & 0x08) && !isElementNearView(ctx_.editor, w)) {
      drawn_[i] = 0;
      return false;
    }
    return true;
  }

  // One repaint; false when it changed no node's level: it is then the follow-up repaint,
  // and what it wrote is put back for that repaint to write.
  bool repaintChangesNodeLevel() {
    std::vector<Saved> written;
    bool nodeChanged = false;
    size_t nextWire = 0, kept = 0;
    for (;;) {
      const uint32_t queued = thisRepaint_.empty() ? kNowhere : thisRepaint_.top();
      const uint32_t every = everyActorFrom_ < actors_.size() ? actors_[everyActorFrom_] : kNowhere;
      const uint32_t actor = std::min(queued, every);
      const uint32_t wire = nextWire < moving_.size() ? moving_[nextWire] : kNowhere;
      if (actor == kNowhere && wire == kNowhere) break;
      if (actor <= wire) {
        if (actor == queued) {
          thisRepaint_.pop();
          queuedNow_[actor] = 0;
        }
        if (actor == every) ++everyActorFrom_;
        count();
        if (!drawn_[actor]) continue;
        written.emplace_back(db_.recordAt(actor));
        setLevel(actor, nodeChanged);
      } else {
        ++nextWire;
        written.emplace_back(db_.recordAt(wire));
        if (snap(wire)) moving_[kept++] = wire;
      }
    }
    moving_.resize(kept);
    if (nodeChanged) return true;
    for (size_t k = written.size(); k-- > 0;) written[k].restore();
    ctx_.callGraphChanged();
    return false;
  }

  // The repaints from here on can be skipped to where they end: every wire rests, none can
  // be cycle-marked, and every level that is handed on or copied is read from an element
  // that copies none (a copy can be a repaint behind, and one hop per repaint stops at the
  // first repaint that changes no node's level, whatever the copies still hold).
  bool levelsFollowNodesAlone() {
    if (!moving_.empty() || !structureChanged_) return false;
    structureChanged_ = false;
    count(actors_.size());
    const CallGraphIndex& graph = ctx_.callGraph();
    for (uint32_t i : actors_) {
      if (!drawn_[i]) continue;
      Record r = db_.recordAt(i);
      const Record from = db_.resolveLink(r.ownerLink()), end = db_.resolveLink(r.targetLink());
      if (levelCopiedFrom(db_, from)) return false;
      if (kind_[i] == Wire && r.elementType() == ET_SYNC_WIRE && end && !r.cycleMark() && from != end &&
          r.endRingNumber() == 1 && keepsHandedLevel(db_, end) && graph.inputWalkReaches(from, end))
        return false;
    }
    return true;
  }

  // Where the repaints end when levels follow nodes alone: each node whose level source is
  // drawn and does not feed back holds its source's start level plus the source's start
  // ring less one. Those source wires form trees (a chain of them that came round would feed
  // back), so each such node's level is worked out once, after the element above it. The
  // wires, conditions and actions take theirs in the follow-up repaint.
  void settleAlongSources() {
    const CallGraphIndex& graph = ctx_.callGraph();
    std::vector<int32_t> above(n_, -1);  // the start of the node's source wire, by node
    std::vector<uint8_t> step(n_, 0);
    for (uint32_t i : actors_) {
      Record w = db_.recordAt(i);
      const Record start = db_.resolveLink(w.ownerLink()), end = db_.resolveLink(w.targetLink());
      if (!drawn_[i] || kind_[i] != Wire || !end || start == end || w.cycleMark() || w.endRingNumber() != 1 ||
          !keepsHandedLevel(db_, end) || !(graph.levelSource(end) == w) || graph.sourceWalkReaches(start, end))
        continue;
      above[end.index()] = int32_t(start.index());
      step[end.index()] = uint8_t(w.ringNumber() - 1);
    }
    std::vector<uint8_t> done(n_, 0);
    std::vector<uint32_t> path;
    for (uint32_t i = 0; i < n_; ++i) {
      // Up to a node that is settled or has no source, then down again.
      path.clear();
      for (uint32_t at = i; !done[at] && above[at] >= 0 && path.size() <= n_; at = uint32_t(above[at])) path.push_back(at);
      for (size_t k = path.size(); k-- > 0;) {
        const uint32_t node = path[k];
        db_.recordAt(node).setFlowLevel(uint8_t(db_.recordAt(uint32_t(above[node])).flowLevel() + step[node]));
        done[node] = 1;
      }
      done[i] = 1;
    }
  }

  PaintContext& ctx_;
  DiagramDatabase& db_;
  const uint32_t n_;
  bool structureChanged_ = true;  // since levelsFollowNodesAlone last looked
  // Every actor from this position in actors_ on is visited in this repaint (past the end:
  // none), and every one in the next repaint when everyActorNext_ is set.
  size_t everyActorFrom_ = SIZE_MAX;
  bool everyActorNext_ = false;
  uint64_t work_ = 0;
  std::vector<Kind> kind_;
  std::vector<uint8_t> drawn_, queuedNow_, queuedNext_;
  std::vector<uint32_t> actors_, moving_, readersStart_, readers_, nextRepaint_;
  std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<uint32_t>> thisRepaint_;
};

}  // namespace

Record levelCopiedFrom(DiagramDatabase& db, Record element) {
  if (!element || !element.isInUse() || element.elementType() == ET_INVALID) return {};
  const Record from = db.resolveLink(element.ownerLink());
  if (viewHandlersOf(element).drawElement == &drawWire)
    return isExecutionFlowWire(element) && from != element ? from : Record{};
  if (drawnAsRingElement(element) && (db.displayPrefs() & 0x01)) return from;
  return {};
}

bool drawMarksCallCycle(DiagramDatabase& db, Record wire) {
  if (wire.cycleMark()) return true;
  if (wire.elementType() != ET_SYNC_WIRE) return false;
  const Record start = db.resolveLink(wire.ownerLink()), end = db.resolveLink(wire.targetLink());
  if (!start || start == wire || !handsOnToEnd(db, wire, start, end, levelHandedOn(wire, start))) return false;
  // Built only for the walk, which few wires reach.
  const CloneWireIndex wires(db);
  return closesCallCycle(db, wires, wire);
}

bool keepsHandedLevel(DiagramDatabase& db, Record element) {
  return element && element.isInUse() && element.elementType() == ET_NODE && !levelCopiedFrom(db, element);
}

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
  FollowUpRepaints(ctx).run();
}

}  // namespace zuv
