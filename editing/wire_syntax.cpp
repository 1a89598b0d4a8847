// SPDX-License-Identifier: MIT
// The wire syntax checker, the type-change pre-check and the clone-chain rule. Each check
// walks the wires in record order; the counters are running totals over that walk, so the
// order of the records decides some verdicts.
#include "editing/wire_syntax.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "editing/repaint_requests.h"
#include "editing/wire_index.h"
#include "session/editor.h"
#include "view/paint_driver.h"

namespace zuv {
namespace {

// The macro is joined to a message by literal concatenation, so each text stays one compile-time
// constant. Only the messages about a wire just placed or moved end with it; it is undefined again
// after the last one.
#define ZUV_WIRE_FATE \
  "\r\nIf you have just placed a new wire, TALVEX will now delete it. An offending existing " \
  "wire, that maybe you have just been manipulating, will not be deleted, but you must " \
  "reposition the wire-end for correct syntax or delete it yourself."

constexpr std::string_view kOneInputOneOutput =
    "ZUV syntax error! Any ring of a node can only have one input and one output execution-flow "
    "path.The current version of TALVEX also imposes this limitation on asynchronous-signal wires, "
    "though this is in addition -- i.e., there can be two inputs and two outputs if they are sync "
    "and async. Note that a 2-way wire constitutes both an input and and output.\r\n\r\nNote also "
    "that if you really need to have more than one input to the same node/ring, \"wired-OR\" is "
    "acceptable for execution-flow wires (not signal wires) -- achieved by placement of two or "
    "more destination-ends overlapping -- as long as there is still only one output path from the "
    "node/ring.\r\n\r\nNote that signal wires have greater freedom of placement than "
    "execution-flow wires. Wired-OR inputs are not allowed, but multiple o/ps from the same ring "
    "are -- this is for the purpose of posting a signal to many nodes." ZUV_WIRE_FATE;

constexpr std::string_view kTwoWayFromRing1 =
    "ZUV syntax error! You are not allowed to start a 2-way execution-flow (synchronous) or signal "
    "(asynchronous) wire from ring 1 of a node. Think of a node as like a function, with ring 1 "
    "the entry-and-exit point. Therefore, the DESTINATION-end of a 2-way wire should be at ring 1. "
    "The start-end of the wire must come from a ring >1." ZUV_WIRE_FATE;

constexpr std::string_view kTwoWayOntoRing1 =
    "ZUV syntax error! A 2-way execution-flow (synchronous) or signal (asynchronous) wire must "
    "start from a ring number greater than 1, and its destination-end MUST BE ON RING 1 of a node." ZUV_WIRE_FATE;

constexpr std::string_view kTwoWaySameNode =
    "ZUV syntax error! It is not correct for a 2-way execution-flow (synchronous) or signal "
    "(asynchronous) wire to start and end on the same node. However, you may connect 1-way wires "
    "within the same node." ZUV_WIRE_FATE;

// During a full check this text is stored by the wired-OR analysis before the refusal adds the
// one-input-one-output text, so the dialogs appear in the order the last sentence promises.
constexpr std::string_view kIllegalWiredOrStart =
    "The wire-OR configuration that you have tried to create is incorrect. You have execution-flow "
    "(sync) input wire/s to the same point, which is wire-OR, but you have just tried to add a "
    "2-way execution-flow wire that STARTS from the wire-OR point -- this is wrong. Logically, any "
    "execution-flow out of the wire-OR point must be the return-path.\r\nYou may connect a 1-way "
    "wire out of the wire-OR point, but not a 2-way. Also, you can only have one output wire, for "
    "logical program construction.\r\n\r\nAnother dialog box follows with more generic "
    "information. read that also.";

constexpr std::string_view kTypeChangeFromRing1 =
    "ZUV syntax error! The start-end of a 2-way execution-flowwire must be on a ring number "
    "greater than 1. Ring 1 of a node is like the entry-and-exit point of a function, and a 2-way "
    "wire is like the call and return. The rings >1 are locations within the function, and these "
    "are allowed to call other functions, i.e., have start-end of 2-way wires on them.\r\nTALVEX "
    "is also applying this restriction to async 2-way signaling wires.\r\nTALVEX is taking you "
    "back to the dialog box.";

constexpr std::string_view kTypeChangeOntoRing1 =
    "ZUV syntax error! A 2-way execution-flow wire must have its destination-end on ring 1 of a "
    "node. This is because ring 1 is like the entry-and-exit point of a function, and the 2-way "
    "wire is the call-and-return.";

constexpr std::string_view kHoldOnTwoWayRing1 =
    "HOLD ON! You have made a ZUV visual syntax error. You already have a 2-way execution-flow "
    "(sync or async) wired to ring 1 of a node. You cannot have any more or 1-way execution-flow "
    "wires attached to ring 1.\r\nTALVEX has highlighted the offending wire. Fix it now.";

constexpr std::string_view kHoldOnTypeMismatch =
    "HOLD ON! One of the wires at the same relative terminal position (coordinates) in a "
    "clone-chain (a master or root node with child-nodes) is of a different type. All wires to "
    "matching terminals must be of same type (e.g. sync. 1-way) and also have the same end (source "
    "or destination) at the terminals.\r\nTALVEX has highlighted the offending wire. Fix this now.";

#undef ZUV_WIRE_FATE

// Execution-flow and signal wires are counted apart: a check skips wires of the other class, so
// one sync and one signal wire can share a ring. Unchecked wires pass without a check.
enum class WireClass { Unchecked, Sync, Signal };

// Types not listed here fall to Unchecked, so a new wire type escapes the rules until it gets a
// case. A new 2-way type must also be added to isTwoWay, or it is weighed as 1-way.
WireClass classOf(uint16_t type) {
  switch (type) {
    case ET_SYNC_WIRE:
    case ET_SYNC_WIRE_2WAY:
    case ET_SYNC_WIRE_2WAY_B: return WireClass::Sync;
    case ET_SIGNAL_WIRE:
    case ET_SIGNAL_WIRE_2WAY: return WireClass::Signal;
    default: return WireClass::Unchecked;
  }
}

bool isTwoWay(uint16_t type) {
  return type == ET_SYNC_WIRE_2WAY || type == ET_SYNC_WIRE_2WAY_B || type == ET_SIGNAL_WIRE_2WAY;
}
bool isSyncTwoWay(uint16_t type) { return type == ET_SYNC_WIRE_2WAY || type == ET_SYNC_WIRE_2WAY_B; }
// A 2-way wire is both an input and an output.
int weightOf(uint16_t type) { return isTwoWay(type) ? 2 : 1; }

// The limit of 3 is inclusive and holds for each axis, so the reach is a square: (100, 100)
// matches (103, 97) but not (104, 100). The 64-bit parameters keep the difference of two 32-bit
// coordinates from overflowing.
bool within3(int64_t ax, int64_t ay, int64_t bx, int64_t by) { return std::llabs(ax - bx) <= 3 && std::llabs(ay - by) <= 3; }

bool startsAt(Record w, uint32_t node, uint8_t ring) { return w.ownerLink() == node && w.ringNumber() == ring; }
bool endsAt(Record w, uint32_t node, uint8_t ring) { return w.targetLink() == node && w.endRingNumber() == ring; }

// The verdict refuses with this message (after any it already holds).
bool refuse(RuleVerdict& verdict, std::string_view rule, std::string_view message) {
  // The result is always false, so a caller can return it directly as "not allowed", and a walk's
  // callback can return it to stop the walk. The rule is overwritten while the messages pile up.
  verdict.rule = rule;
  verdict.messages.push_back(message);
  return false;
}

// One check can analyse the same bundle twice, and since snaps are not applied until later, the
// second pass finds the same ends again. A wire therefore keeps its first snap.
void addSnap(RuleVerdict& verdict, Record wire, int32_t x, int32_t y) {
  for (const WireSnap& s : verdict.snaps)
    if (s.wire == wire) return;
  verdict.snaps.push_back({wire, x, y});
}

// Every wire in use in record order: the walk of the editor's own checks.
class DiagramScope {
 public:
  // The arguments that narrow a walk are ignored here, so callbacks get wires that have nothing to
  // do with the ring or point asked for. Each rule must test links, rings and distance itself.
  explicit DiagramScope(DiagramDatabase& db) : db_(db) {}
  template <class F>
  void visitNear(Record, F&& f) { visitAll(f); }
  template <class F>
  void visitAt(uint32_t, uint8_t, F&& f) { visitAll(f); }
  template <class F>
  void visitEndsNear(int32_t, int32_t, F&& f) {
    visitAll(f);
  }

 private:
  // f returns false to stop the walk.
  template <class F>
  void visitAll(F& f) {
    // Records that are not wires yield true without reaching the callback, so they never end the
    // walk.
    db_.forEachInUse([&](Record r) { return !r.isWire() || f(r); });
  }
  DiagramDatabase& db_;
};

// The wires an index names, in record order: a superset of those each rule can count, so
// the rules decide exactly as over the whole walk.
class IndexScope {
 public:
  explicit IndexScope(WireIndex& index) : index_(index) {}
  template <class F>
  void visitNear(Record w, F&& f) {
    // A wire that touches both rings is collected twice and would add its weight twice. Sorting
    // and removing duplicates leaves one entry per wire and merges the two lists into record
    // order, on which the running totals depend.
    near_.clear();
    index_.collectAt(w.ownerLink(), w.ringNumber(), near_);
    index_.collectAt(w.targetLink(), w.endRingNumber(), near_);
    std::sort(near_.begin(), near_.end());
    near_.erase(std::unique(near_.begin(), near_.end()), near_.end());
    visit(near_, f);
  }
  template <class F>
  void visitAt(uint32_t node, uint8_t ring, F&& f) {
    // The list is walked as collectAt fills it, without sorting. The analysis takes the first
    // fitting wire as the bundle point, so the list must come in record order.
    at_.clear();
    index_.collectAt(node, ring, at_);
    visit(at_, f);
  }
  template <class F>
  void visitEndsNear(int32_t x, int32_t y, F&& f) {
    ends_.clear();
    index_.collectEndsNear(x, y, ends_);
    visit(ends_, f);
  }

 private:
  template <class F>
  void visit(const std::vector<uint32_t>& indices, F& f) {
    for (uint32_t i : indices)
      if (!f(index_.database().recordAt(i))) return;
  }
  WireIndex& index_;
  // One buffer per walk: the near walk calls the analysis, which runs the other two.
  std::vector<uint32_t> near_, at_, ends_;
};

// The later bundle ends go onto the bundle point as snaps of the verdict; the walk reads
// every end as it stands, and a snapped end stays within reach of the point.
template <class Scope>
WiredOrAnalysis analyzeIn(RuleVerdict& verdict, Scope& scope, uint32_t node, uint8_t ring, Record wire) {
  // The work takes two walks. The first counts execution-flow outputs at the ring and finds the
  // first sync wire ending there, whose end becomes the bundle point. The second counts the ends
  // lying near that point. With no such wire there is no bundle, and only the outputs are
  // returned.
  WiredOrAnalysis a;
  Record first;
  scope.visitAt(node, ring, [&](Record o) {
    const uint16_t t = o.elementType();
    // A call leaves from its start; its return leaves from the callee's ring 1.
    if ((t == ET_SYNC_WIRE || isSyncTwoWay(t)) && startsAt(o, node, ring)) ++a.outputs;
    // A 2-way wire ending on this ring is an output too, because its return path leaves here. A
    // ring that is called by one 2-way wire and also starts a 1-way wire has 1 + 1 = 2 outputs.
    if (isSyncTwoWay(t) && endsAt(o, node, ring)) ++a.outputs;
    if (!first && classOf(t) == WireClass::Sync && endsAt(o, node, ring)) first = o;
    return true;
  });
  if (!first) return a;
  // For a wire, x and y hold the start point, while width and height hold the end point as
  // coordinates, not a size.
  const int32_t bx = first.width(), by = first.height();
  auto count = [&](uint16_t t) {
    if (t == ET_SYNC_WIRE)
      ++a.oneWayInputs;
    else if (isSyncTwoWay(t))
      ++a.twoWayInputs;
    else
      ++a.otherInputs;
  };
  count(first.elementType());
  const uint32_t firstIndex = first.index();
  // Membership goes by position alone, so a signal wire ending here counts under otherInputs. With
  // the bundle point at (200, 50), a later end at (202, 49) is counted and gets a snap to (200,
  // 50); one at (204, 50) is left out.
  scope.visitEndsNear(bx, by, [&](Record o) {
    // The first wire is already counted, and wires before it are passed over, so the index test
    // keeps the bundle to later records.
    if (o.index() <= firstIndex || !within3(o.width(), o.height(), bx, by)) return true;
    if (o.width() != bx || o.height() != by) addSnap(verdict, o, bx, by);
    count(o.elementType());
    return true;
  });
  // Here the start of the wire is compared, not its end: a 2-way call may not leave from the point
  // where inputs merge. A null wire skips the test.
  if (wire && isSyncTwoWay(wire.elementType()) && within3(wire.x(), wire.y(), bx, by)) {
    verdict.messages.push_back(kIllegalWiredOrStart);
    a.illegalStart = true;
  }
  return a;
}

template <class Scope>
bool checkIn(RuleVerdict& verdict, Scope& scope, Record w) {
  // The order is: exemptions, the ring rules of a 2-way wire, one walk that keeps running totals
  // of outputs and inputs, then a last analysis of the start ring. The first refusal ends the
  // check. Nothing in the diagram is changed; messages and snaps gather in the verdict.
  const uint16_t type = w.elementType();
  const WireClass cls = classOf(type);
  // Wires with a cycle mark, wires between threads and unchecked types are accepted before any
  // counting.
  if (w.cycleMark() || w.interThread() || cls == WireClass::Unchecked) return true;
  const uint32_t start = w.ownerLink(), dest = w.targetLink();
  const uint8_t startRing = w.ringNumber(), destRing = w.endRingNumber();
  if (isTwoWay(type)) {
    if (startRing == 1) return refuse(verdict, kWireSyntaxRule, kTwoWayFromRing1);
    if (destRing != 1) return refuse(verdict, kWireSyntaxRule, kTwoWayOntoRing1);
    if (start == dest) return refuse(verdict, kWireSyntaxRule, kTwoWaySameNode);
  }

  // The totals begin with the wire itself, 1 for a 1-way and 2 for a 2-way, and the walk skips it
  // later so that it is not added twice. Each total is shared by both ends of the wire, which is
  // why the limits below differ.
  int outputs = weightOf(type), inputs = weightOf(type);
  bool violated = false;
  // The comma expression records the violation and yields false, which also stops the walk.
  auto violation = [&] { return violated = true, false; };
  scope.visitNear(w, [&](Record o) {
    const uint16_t ot = o.elementType();
    if (o == w || o.interThread() || classOf(ot) != cls) return true;
    const int weight = weightOf(ot);
    // Rules A and B: outputs. A ring may send any number of signals.
    if (cls == WireClass::Sync) {
      // At the start ring the total is at least 1 already, so another execution-flow wire leaving
      // it is refused. At the destination ring the limit is 2: a 1-way wire accepts one 1-way wire
      // leading on (1 + 1 = 2), but a 2-way wire does not (2 + 1 = 3).
      if (o.ownerLink() == start) {
        if (o.ringNumber() == startRing && (outputs += weight) > 1) return violation();
      } else if (startsAt(o, dest, destRing) && (outputs += weight) > 2) {
        return violation();
      }
    }
    // Rule C: inputs at the destination; overlapping execution-flow ends form a wired-OR.
    if (o.targetLink() == dest) {
      // A wire with a cycle mark does not count as an input at the destination. The test stands
      // after the output rules, so its weight as an output has been added where they apply.
      if (o.cycleMark()) return true;
      if (o.endRingNumber() == destRing && (inputs += weight) > 1) {
        // Another wire on the destination ring always brings the total above 1, so it must pass as
        // wired-OR: at least one of the two is 1-way execution flow and their ends lie within
        // reach. Two signal wires never qualify, nor do two 2-way wires.
        const bool wiredOr = (type == ET_SYNC_WIRE || ot == ET_SYNC_WIRE) &&
                             within3(o.width(), o.height(), w.width(), w.height());
        if (!wiredOr) return violation();
        // An accepted overlap gives back one unit, so 1-way wires can join without limit: 1 + 1 -
        // 1 = 1 after each of them.
        inputs -= 1;
      }
      return true;
    }
    // Rule D: inputs at the start. A wired-OR there that passes ends the walk; the final
    // rule decides.
    if (endsAt(o, start, startRing) && (inputs += weight) > 2) {
      const WiredOrAnalysis a = analyzeIn(verdict, scope, start, startRing, w);
      violated = a.illegalStart || a.outputs > 1 || inputs - (a.oneWayInputs + a.twoWayInputs) > 1;
      return false;
    }
    return true;
  });
  if (violated) return refuse(verdict, kWireSyntaxRule, kOneInputOneOutput);

  // This runs for signal wires as well, and after walks that never reached the analysis. It also
  // gathers the snaps of an accepted wire; they concern the bundle at the start ring, not the one
  // at the destination.
  const WiredOrAnalysis a = analyzeIn(verdict, scope, start, startRing, w);
  if (a.illegalStart || a.outputs > 1) return refuse(verdict, kWireSyntaxRule, kOneInputOneOutput);
  return true;
}

// A violation during a clone-chain drag: the offending wire flashes and the drag ends.
bool endDrag(Editor& editor, Record offending) {
  editor.view.focusElement = offending;
  editor.edit.pendingElement = {};
  editor.edit.lastPlacedElement = {};
  editor.edit.editMode = EM_IDLE;
  editor.edit.wirePartHit = WP_NONE;
  scheduleDraw(editor, offending);
  requestDrawPass(editor);
  return false;
}

}  // namespace

// The result of the check can be dropped because each refusal is already stored in the verdict.
// Snaps are only recorded, so a caller can inspect a verdict without moving a wire.
RuleVerdict wireSyntaxVerdict(DiagramDatabase& db, Record wire) {
  RuleVerdict verdict(wire);
  DiagramScope scope(db);
  checkIn(verdict, scope, wire);
  return verdict;
}

RuleVerdict wireSyntaxVerdict(WireIndex& index, Record wire) {
  RuleVerdict verdict(wire);
  IndexScope scope(index);
  checkIn(verdict, scope, wire);
  return verdict;
}

// Only destination ends are written, whatever end the snap names. Verdicts of the clone-chain rule
// may hold start ends and are applied by matchCloneTerminal instead.
void applySnaps(const RuleVerdict& verdict, WireIndex* index) {
  for (const WireSnap& s : verdict.snaps) {
    Record w = s.wire;
    // The old end point is read before the setters overwrite it, because the index is told where
    // the end was as well as which wire moved.
    const int32_t oldX = w.width(), oldY = w.height();
    w.setWidth(s.x);
    w.setHeight(s.y);
    if (index) index->endPointMoved(w, oldX, oldY);
  }
}

// Messages are shown before the ends move, and the snaps are applied even when the verdict
// refuses. The index must be passed if one is in use, or it would keep the old end points.
bool applyVerdict(Editor& editor, const RuleVerdict& verdict, WireIndex* index) {
  for (std::string_view message : verdict.messages) editor.host.messageBox(message, "", MessageIcon::Warning);
  applySnaps(verdict, index);
  return verdict.allowed();
}

bool checkWireSyntax(Editor& editor, Record wire) { return applyVerdict(editor, wireSyntaxVerdict(editor.db, wire)); }

bool checkWireSyntax(Editor& editor, Record wire, WireIndex& index) {
  return applyVerdict(editor, wireSyntaxVerdict(index, wire), &index);
}

// The wire matters only to the test for a 2-way start on the bundle point; the counts come from
// the node and ring. They are returned whatever the verdict says.
WiredOrAnalysis analyzeWiredOr(Editor& editor, uint32_t nodeLink, uint8_t ring, Record wire) {
  RuleVerdict verdict(wire);
  DiagramScope scope(editor.db);
  const WiredOrAnalysis analysis = analyzeIn(verdict, scope, nodeLink, ring, wire);
  applyVerdict(editor, verdict);
  return analysis;
}

bool checkWireTypeChange(Editor& editor, Record wire, uint16_t newType) {
  // These tests come first so that the user sees the texts written for a type change instead of
  // those for a placed wire. A 2-way wire within one node is not caught here but by the full check
  // below.
  if (isTwoWay(newType)) {
    RuleVerdict verdict(wire);
    if (wire.ringNumber() == 1)
      refuse(verdict, kWireSyntaxRule, kTypeChangeFromRing1);
    else if (wire.endRingNumber() != 1)
      refuse(verdict, kWireSyntaxRule, kTypeChangeOntoRing1);
    if (!verdict.allowed()) return applyVerdict(editor, verdict);
  }
  const uint16_t oldType = wire.elementType();
  // The checker reads the type from the record, so the proposed one is stored for the length of
  // the check and then put back on both outcomes. A caller that gets true still has to set the
  // type. Ends snapped by the check stay moved.
  wire.setElementType(newType);
  const bool accepted = checkWireSyntax(editor, wire);
  wire.setElementType(oldType);
  return accepted;
}

// The dragged wire is checked before its clones are visited. The clones follow in record order and
// the first violation stops the walk: clones before it keep their moved ends, and those after it
// are not touched.
bool propagateCloneEnd(Editor& editor, Record wire, WireEnd end, Record master, int32_t x, int32_t y) {
  if (!checkWireSyntax(editor, wire)) return endDrag(editor, wire);
  bool accepted = true;
  editor.db.forEachInUse([&](Record c) {
    // A clone is a node in use, other than the master, that has an owner and whose root link names
    // the master.
    if (c == master || c.elementType() != ET_NODE || !c.ownerLink() || c.rootLink() != master.link()) return true;
    scheduleErase(editor, c);
    if (!matchCloneTerminal(editor, wire, end, master, c, x, y)) return accepted = false;
    scheduleDraw(editor, c);
    return true;
  });
  return accepted;
}

RuleVerdict cloneTerminalVerdict(DiagramDatabase& db, Record wire, WireEnd end, Record master, Record clone, int32_t x,
                                 int32_t y) {
  // The terminal keeps its offset from the node's centre. With the master centred at (100, 50),
  // the clone at (300, 80) and the end at (110, 50), the matching point is (310, 80). The sums are
  // 64-bit because three coordinates could overflow 32 bits.
  const int64_t tx = int64_t(x) + clone.centerX() - master.centerX();
  const int64_t ty = int64_t(y) + clone.centerY() - master.centerY();
  const uint16_t type = wire.elementType();
  const bool atStart = end == WireEnd::Start;
  RuleVerdict verdict;
  db.forEachInUse([&](Record o) {
    if (!o.isWire() || o == wire) return true;
    const uint16_t ot = o.elementType();
    const bool onClone = o.ownerLink() == clone.link() || o.targetLink() == clone.link();
    // Ends are compared like with like: a dragged start looks at the starts of other wires, a
    // dragged destination at their destinations.
    const int32_t ox = atStart ? o.x() : o.width(), oy = atStart ? o.y() : o.height();
    const bool atTerminal = within3(ox, oy, tx, ty);
    if (onClone && ((isSyncTwoWay(type) && ot == ET_SYNC_WIRE) || (type == ET_SIGNAL_WIRE_2WAY && ot == ET_SIGNAL_WIRE))) {
      verdict.element = o;
      return refuse(verdict, kCloneChainRule, kHoldOnTwoWayRing1);
    }
    // Position alone decides here, so a wire of another type at the matching point breaks the rule
    // even if it is not linked to the clone. Only the snap below also needs the link.
    if (ot != type && atTerminal) {
      verdict.element = o;
      return refuse(verdict, kCloneChainRule, kHoldOnTypeMismatch);
    }
    if (atTerminal && (atStart ? o.ownerLink() : o.targetLink()) == clone.link())
      verdict.snaps.push_back({o, int32_t(tx), int32_t(ty), end});
    return true;
  });
  return verdict;
}

bool matchCloneTerminal(Editor& editor, Record wire, WireEnd end, Record master, Record clone, int32_t x, int32_t y) {
  // The verdict is complete before an end moves, so the search never sees half-moved wires. It is
  // applied here and not by applyVerdict, since start ends may move too and each wire needs its
  // own redraw.
  const RuleVerdict verdict = cloneTerminalVerdict(editor.db, wire, end, master, clone, x, y);
  // The matching ends move, each erased and drawn again, up to the wire that breaks the rule.
  for (const WireSnap& s : verdict.snaps) {
    Record o = s.wire;
    scheduleErase(editor, o);
    // The erase pass has to run now, while the record still holds the old end point. Once the
    // setters have run, the old curve could no longer be traced from the record.
    erasePassNow(editor);
    if (s.end == WireEnd::Start) {
      o.setX(s.x);
      o.setY(s.y);
    } else {
      o.setWidth(s.x);
      o.setHeight(s.y);
    }
    scheduleDraw(editor, o);
  }
  if (verdict.allowed()) return true;
  for (std::string_view message : verdict.messages) editor.host.messageBox(message, "", MessageIcon::Warning);
  return endDrag(editor, verdict.element);
}

}  // namespace zuv
