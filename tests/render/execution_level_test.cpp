// Execution levels handed on along execution-flow wires: colours, the call-cycle mark,
// and propagation that settles (cycles of 2-way wires, wired-OR inputs, long chains).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/render_diagram.h"
#include "render/showcase_diagram.h"
#include "view/clone_wire_index.h"
#include "view/execution_levels.h"
#include "view/view_ops.h"

namespace zuv::test {
namespace {

constexpr Color kBlue = rgb(0, 0, 255), kMagenta = rgb(255, 0, 255);

// Points on the rings of a concentric node centred on (cx, cy): ring k has radius
// 16 + 8 (k - 1); "right" and "left" sides.
Point ringRight(Record n, int k) { return {n.centerX() + 16 + 8 * (k - 1), n.centerY()}; }
Point ringLeft(Record n, int k) { return {n.centerX() - 16 - 8 * (k - 1), n.centerY()}; }

std::vector<Color> ringColours(const RecordingSurface& s, Record node, int rings) {
  std::vector<Color> out;
  for (int k = rings; k >= 1; --k) {
    const int32_t d = 8 * (k - 1);
    for (const DrawCall& c : s.of(DrawOp::Ellipse))
      if (c.x1 == node.x() - d && c.y1 == node.y() - d && c.x2 == node.x() + 32 + d) out.push_back(c.pen.color);
  }
  return out;
}

TEST(ExecutionLevels, WireFromRingThreeHandsOnLevelTwo) {
  RenderDiagram d;
  d.db.setDisplayPrefs(0x01);  // colour-coded rings
  const Record b = d.node(300, 100, 2);
  const Record a = d.node(100, 100, 3);
  const Record w = d.wire(ET_SYNC_WIRE, a, ringRight(a, 3), b, ringLeft(b, 1));
  RecordingSurface s;
  const int paints = paintUntilSettled(d.editor, s);
  EXPECT_EQ(paints, 2);  // b was drawn before the wire changed it: one follow-up
  EXPECT_EQ(w.flowLevel(), 2);
  EXPECT_EQ(b.flowLevel(), 2);
  EXPECT_EQ(ringColours(s, b, 2), (std::vector<Color>{kMagenta, kBlue}));
  ASSERT_EQ(s.of(DrawOp::Bezier).size(), 1u);
  EXPECT_EQ(s.of(DrawOp::Bezier)[0].pen.color, kBlue);
}

TEST(ExecutionLevels, LevelsAreHandedOnWithoutColourCodingButNotShown) {
  RenderDiagram d;
  const Record a = d.node(100, 100, 3);
  const Record b = d.node(300, 100, 2);
  d.wire(ET_SYNC_WIRE_2WAY, a, ringRight(a, 2), b, ringLeft(b, 1));
  RecordingSurface s;
  paintUntilSettled(d.editor, s);
  EXPECT_EQ(b.flowLevel(), 1);
  EXPECT_EQ(ringColours(s, b, 2), (std::vector<Color>{kBlack, kBlack}));
}

TEST(ExecutionLevels, OnlyRingOneEndsOfOtherNodesTakeTheLevel) {
  struct Case {
    const char* name;
    uint16_t type;
    int endRing;
    bool sameNode;
    uint8_t expected;
  };
  const Case cases[] = {
      {"1-way to ring 1", ET_SYNC_WIRE, 1, false, 2},
      {"2-way B to ring 1", ET_SYNC_WIRE_2WAY_B, 1, false, 2},
      {"1-way to ring 2", ET_SYNC_WIRE, 2, false, 0},
      {"signal wire", ET_SIGNAL_WIRE, 1, false, 0},
      {"data wire", ET_DATA_WIRE, 1, false, 0},
      {"loop on one node", ET_SYNC_WIRE, 1, true, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RenderDiagram d;
    const Record a = d.node(100, 100, 3);
    const Record b = d.node(300, 100, 2);
    a.setFlowLevel(1);
    const Record end = k.sameNode ? a : b;
    d.wire(k.type, a, ringRight(a, 2), end, ringLeft(end, k.endRing));
    RecordingSurface s;
    EXPECT_LE(paintUntilSettled(d.editor, s), 2);
    EXPECT_EQ(b.flowLevel(), k.expected);
  }
}

TEST(ExecutionLevels, OnlyNodesAtTheEndTakeTheLevel) {
  // A condition or a wire sets its own level on every draw; handing one on to it would
  // be undone each time and ask for repaints forever.
  RenderDiagram d;
  d.db.setDisplayPrefs(0x01);
  const Record a = d.node(100, 100, 3);
  const Record cond = d.condition(a, 1, 300, 98, 1);
  const Record other = d.wire(ET_DATA_WIRE, {}, {300, 200}, {}, {400, 200});
  d.wire(ET_SYNC_WIRE, a, ringRight(a, 3), cond, {298, 100});
  d.wire(ET_SYNC_WIRE, a, ringRight(a, 2), other, {346, 200});
  RecordingSurface s;
  EXPECT_EQ(paintUntilSettled(d.editor, s), 1);
  EXPECT_EQ(cond.flowLevel(), 0);
}

TEST(ExecutionLevels, DamagedLinksNeverAskForRepaintsForever) {
  // From a damaged file: a wire that starts on itself would lower its own level on every
  // draw and hand it on; a free node record at the end would take it every time.
  RenderDiagram d;
  d.db.setDisplayPrefs(0x01);
  const Record a = d.node(100, 100, 2);
  const Record freed = d.node(300, 100, 1);
  const Record w = d.wire(ET_SYNC_WIRE, a, ringRight(a, 1), freed, ringLeft(freed, 1));
  w.setOwnerLink(w.link());
  freed.setStatus(0);
  RecordingSurface s;
  EXPECT_LE(paintUntilSettled(d.editor, s), 2);
  const Record v = d.wire(ET_SYNC_WIRE, a, ringRight(a, 2), freed, ringLeft(freed, 1));
  EXPECT_LE(paintUntilSettled(d.editor, s), 2);
  EXPECT_EQ(freed.flowLevel(), 0);
  (void)v;
}

TEST(ExecutionLevels, CallCycleOfOneWayWiresIsMarkedAndSettles) {
  RenderDiagram d;
  const Record a = d.node(100, 100, 2);
  const Record b = d.node(300, 100, 2);
  const Record ab = d.wire(ET_SYNC_WIRE, a, ringRight(a, 2), b, ringLeft(b, 1));
  const Record ba = d.wire(ET_SYNC_WIRE, b, {300, 124}, a, {100, 116});
  RecordingSurface s;
  EXPECT_EQ(paintUntilSettled(d.editor, s), 2);
  EXPECT_TRUE(ab.cycleMark());
  EXPECT_FALSE(ba.cycleMark());
  EXPECT_EQ(a.flowLevel(), 1);
  EXPECT_EQ(b.flowLevel(), 0);
  // Further repaints change nothing and ask for nothing.
  EXPECT_EQ(paintUntilSettled(d.editor, s), 1);
  EXPECT_EQ(a.flowLevel(), 1);
}

TEST(ExecutionLevels, CycleOfTwoWayWiresStopsAskingForRepaints) {
  RenderDiagram d;
  const Record a = d.node(100, 100, 2);
  const Record b = d.node(300, 100, 2);
  const Record ab = d.wire(ET_SYNC_WIRE_2WAY, a, ringRight(a, 2), b, ringLeft(b, 1));
  const Record ba = d.wire(ET_SYNC_WIRE_2WAY_B, b, {300, 124}, a, {100, 116});
  RecordingSurface s;
  EXPECT_EQ(paintUntilSettled(d.editor, s), 1);
  EXPECT_FALSE(ab.cycleMark());
  EXPECT_FALSE(ba.cycleMark());
}

TEST(ExecutionLevels, TwoWayCycleBelowACallerTakesTheCallersLevel) {
  RenderDiagram d;
  const Record top = d.node(100, 300, 2);
  const Record a = d.node(100, 100, 2);
  const Record b = d.node(300, 100, 2);
  top.setFlowLevel(3);
  d.wire(ET_SYNC_WIRE_2WAY, top, {100, 276}, a, {100, 116});
  d.wire(ET_SYNC_WIRE_2WAY, a, ringRight(a, 2), b, ringLeft(b, 1));
  d.wire(ET_SYNC_WIRE_2WAY, b, {300, 124}, a, {108, 114});
  RecordingSurface s;
  EXPECT_LE(paintUntilSettled(d.editor, s), 3);
  EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_NONE);
  EXPECT_EQ(a.flowLevel(), 4);
  EXPECT_EQ(b.flowLevel(), 5);
}

TEST(ExecutionLevels, WiredOrInputsOfDifferentLevelsSettleOnTheFirst) {
  RenderDiagram d;
  const Record x = d.node(100, 100, 2);
  const Record y = d.node(100, 300, 2);
  const Record c = d.node(300, 200, 1);
  d.wire(ET_SYNC_WIRE, x, ringRight(x, 2), c, ringLeft(c, 1));  // level 1
  d.wire(ET_SYNC_WIRE, y, ringRight(y, 1), c, ringLeft(c, 1));  // level 0
  RecordingSurface s;
  EXPECT_EQ(paintUntilSettled(d.editor, s), 2);
  EXPECT_EQ(c.flowLevel(), 1);
}

// Levels are carried as far as they go in one paint; what they settle to, and every other
// value the paints write, is what one hop per paint reaches, and so is the last picture.
class LevelSettling {
 public:
  explicit LevelSettling(bool atOnce) { setLevelsSettleAtOnce(atOnce); }
  ~LevelSettling() { setLevelsSettleAtOnce(true); }
};

std::string pictureOf(const RecordingSurface& s) {
  std::string out;
  for (const DrawCall& c : s.calls) {
    out += std::to_string(int(c.op)) + " " + std::to_string(c.x1) + " " + std::to_string(c.y1) + " " +
           std::to_string(c.x2) + " " + std::to_string(c.y2) + " " + std::to_string(c.pen.width) + " " +
           std::to_string(c.pen.color) + " " + std::to_string(int(c.brush.style)) + " " +
           std::to_string(c.brush.color) + " " + c.text;
    for (const Point& p : c.points) out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    out += "\n";
  }
  return out;
}

struct Settled {
  std::vector<uint8_t> block;
  std::string lastPicture;
  int paints = 0;
};

template <typename Build>
Settled settled(bool atOnce, Build&& build) {
  LevelSettling mode(atOnce);
  RenderDiagram d;
  build(d);
  RecordingSurface s;
  Settled out;
  out.paints = paintUntilSettled(d.editor, s, 2000);
  EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_NONE);
  out.block = d.db.block();
  out.lastPicture = pictureOf(s);
  return out;
}

// A chain of 2-ring nodes, each wire from ring 2 to ring 1 of the next, its wires stored
// in the direction of flow or against it.
std::vector<Record> chain(RenderDiagram& d, int length, bool againstFlow, int32_t y = 100) {
  std::vector<Record> nodes;
  for (int i = 0; i <= length; ++i) {
    nodes.push_back(d.node(100 + 100 * i, y, 2));
    nodes.back().setFunctionKind(uint8_t(i % 4));
  }
  for (int k = 1; k <= length; ++k) {
    const int i = againstFlow ? length + 1 - k : k;
    d.wire(ET_SYNC_WIRE, nodes[i - 1], ringRight(nodes[i - 1], 2), nodes[i], ringLeft(nodes[i], 1));
  }
  return nodes;
}

TEST(ExecutionLevels, SettleAtOnceToWhatOneHopPerPaintReaches) {
  constexpr int kChain = 40;
  struct Case {
    const char* name;
    void (*build)(RenderDiagram&);
    int oneHopPaints;  // 0: not checked
  };
  const Case cases[] = {
      {"chain stored with the flow", [](RenderDiagram& d) { chain(d, kChain, false); }, 2},
      {"chain stored against the flow", [](RenderDiagram& d) { chain(d, kChain, true); }, kChain + 1},
      {"chain against the flow, colours, bands, partly out of view",
       [](RenderDiagram& d) {
         chain(d, kChain, true);
         d.db.setScrollPrefs(0x00);
         d.db.setDisplayPrefs(0x03);
         onViewSize(d.editor, 1200, 300);
       },
       0},
      {"a call cycle the levels reach late, a cycle of 2-way wires and wired-OR inputs",
       [](RenderDiagram& d) {
         // u0 .. u3 call d (ring 1 to ring 1), d calls x calls s, and s calls d back. The
         // wires are stored so that the level reaches d a paint after the first, and the
         // call from s then finds d's level changed and s's not yet: it closes a cycle.
         std::vector<Record> u;
         for (int i = 0; i < 4; ++i) u.push_back(d.node(100 + 100 * i, 300, 2));
         const Record dn = d.node(500, 300, 2), x = d.node(600, 300, 2), sn = d.node(700, 300, 2);
         auto ringOne = [](Record n, int32_t dy) { return Point{n.centerX(), n.centerY() + dy}; };
         d.wire(ET_SYNC_WIRE, u[3], ringRight(u[3], 1), dn, ringLeft(dn, 1));
         d.wire(ET_SYNC_WIRE, sn, ringOne(sn, 16), dn, ringOne(dn, 16));
         d.wire(ET_SYNC_WIRE, dn, ringRight(dn, 1), x, ringLeft(x, 1));
         d.wire(ET_SYNC_WIRE, x, ringRight(x, 1), sn, ringLeft(sn, 1));
         for (int i = 3; i >= 1; --i) d.wire(ET_SYNC_WIRE, u[i - 1], ringRight(u[i - 1], 2), u[i], ringLeft(u[i], 1));
         const std::vector<Record> lower = chain(d, 6, true, 500);
         d.wire(ET_SYNC_WIRE_2WAY, lower.back(), ringRight(lower.back(), 2), lower.front(),
                {lower.front().centerX(), lower.front().centerY() - 16});
         d.wire(ET_SYNC_WIRE_2WAY_B, u[2], ringOne(u[2], -16), lower.front(), ringLeft(lower.front(), 1));
       },
       0},
      {"chain against the flow, ends that later snaps move again",
       [](RenderDiagram& d) {
         // Each call starts 24 left of and 5 above the centre of a four-ring node: the
         // first snap moves that end to (-23, -4), the second to (-24, -4), so the settled
         // curves are those of as many snaps as one hop per paint makes.
         std::vector<Record> n;
         for (int i = 0; i <= 12; ++i) n.push_back(d.node(1000 - 70 * i, 100, 4));
         for (int i = 12; i >= 1; --i) {
           const Record a = n[size_t(i - 1)], b = n[size_t(i)];
           d.wire(ET_SYNC_WIRE, a, {a.centerX() - 24, a.centerY() - 5}, b, ringRight(b, 1));
         }
         d.db.setDisplayPrefs(0x03);
       },
       0},
      {"showcase", [](RenderDiagram& d) { buildShowcase(d); }, 0},
      {"showcase with stale levels, colours and bands",
       [](RenderDiagram& d) {
         buildShowcase(d);
         d.db.setDisplayPrefs(0x03);
         for (uint32_t i = 0; i < d.db.recordCount(); ++i) d.db.recordAt(i).setFlowLevel(uint8_t(i * 37 % 11));
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Settled oneHop = settled(false, c.build);
    const Settled atOnce = settled(true, c.build);
    if (c.oneHopPaints) {
      EXPECT_EQ(oneHop.paints, c.oneHopPaints);
    }
    EXPECT_LE(atOnce.paints, 3);
    EXPECT_TRUE(atOnce.block == oneHop.block) << "the settled diagrams differ";
    EXPECT_EQ(atOnce.lastPicture, oneHop.lastPicture);
  }
  // The chain's levels themselves.
  RenderDiagram d;
  const std::vector<Record> nodes = chain(d, kChain, true);
  RecordingSurface s;
  EXPECT_EQ(paintUntilSettled(d.editor, s), 2);
  for (int i = 0; i <= kChain; ++i) EXPECT_EQ(nodes[size_t(i)].flowLevel(), i);
}

TEST(ExecutionLevels, WireBeingPlacedAsksForDrawPassesOnly) {
  RenderDiagram d;
  const Record a = d.node(100, 100, 2);
  const Record b = d.node(300, 100, 1);
  const Record w = d.wire(ET_SYNC_WIRE, a, ringRight(a, 2), b, ringLeft(b, 1));
  d.editor.edit.pendingElement = w;
  d.editor.edit.editMode = EM_NEW_PLACING;
  drawOne(d.editor, w);
  EXPECT_EQ(d.editor.redraw.nextRedrawState, REDRAW_DRAW);
  ASSERT_EQ(d.editor.redraw.drawList.size(), 1u);
  EXPECT_EQ(d.editor.redraw.drawList[0], w);
  EXPECT_EQ(b.flowLevel(), 0);
}

// closesCallCycle walks up through first ring-1 inputs; built without painting.
TEST(ExecutionLevels, CallCycleWalk) {
  RenderDiagram d;
  const Record s = d.node(100, 100, 2), e = d.node(300, 100, 2);
  const Record x = d.node(100, 300, 2), y = d.node(300, 300, 2);
  auto link = [&](uint16_t type, Record from, Record to) {
    const Record w = d.wire(type, from, ringRight(from, 2), to, ringLeft(to, 1));
    w.setRingNumber(2), w.setEndRingNumber(1);
    return w;
  };
  const Record w = link(ET_SYNC_WIRE, s, e);
  {
    SCOPED_TRACE("no input above the start");
    EXPECT_FALSE(closesCallCycle(d.db, CloneWireIndex(d.db), w));
  }
  // x and y call each other, and x calls the start: a cycle above the start without
  // the end node in it. The walk stops when a node repeats.
  link(ET_SYNC_WIRE, x, s);
  link(ET_SYNC_WIRE, y, x);
  const Record xy = link(ET_SYNC_WIRE, x, y);
  {
    SCOPED_TRACE("cycle above the start");
    EXPECT_FALSE(closesCallCycle(d.db, CloneWireIndex(d.db), w));
    EXPECT_FALSE(levelFeedsBack(d.db, CloneWireIndex(d.db), w));
  }
  // The end node calls y: the walk s, x, y, e reaches the end.
  xy.setTargetLink(0);
  link(ET_SYNC_WIRE_2WAY, e, y);
  {
    SCOPED_TRACE("end node above the start");
    EXPECT_TRUE(closesCallCycle(d.db, CloneWireIndex(d.db), w));
    w.setElementType(ET_SYNC_WIRE_2WAY);
    EXPECT_FALSE(closesCallCycle(d.db, CloneWireIndex(d.db), w));
  }
}

}  // namespace
}  // namespace zuv::test
