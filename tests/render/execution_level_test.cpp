// Execution levels handed on along execution-flow wires: colours, the call-cycle mark,
// and propagation that settles (cycles of 2-way wires, wired-OR inputs, long chains).
#include <gtest/gtest.h>

#include <vector>

#include "render/render_diagram.h"
#include "view/clone_wire_index.h"
#include "view/execution_levels.h"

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

TEST(ExecutionLevels, ChainSettlesWithinItsLengthInFollowUpPaints) {
  // Wires stored against the direction of flow: each paint moves the levels one hop.
  constexpr int kChain = 6;
  RenderDiagram d;
  std::vector<Record> nodes;
  for (int i = 0; i <= kChain; ++i) nodes.push_back(d.node(100 + 100 * i, 100, 2));
  for (int i = kChain; i >= 1; --i)
    d.wire(ET_SYNC_WIRE, nodes[i - 1], ringRight(nodes[i - 1], 2), nodes[i], ringLeft(nodes[i], 1));
  RecordingSurface s;
  EXPECT_EQ(paintUntilSettled(d.editor, s), kChain + 1);
  for (int i = 0; i <= kChain; ++i) EXPECT_EQ(nodes[i].flowLevel(), i);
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
