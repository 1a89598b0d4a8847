// SPDX-License-Identifier: MIT
// Execution levels handed on along execution-flow wires: colours, the call-cycle mark,
// and propagation that settles (cycles of 2-way wires, wired-OR inputs, long chains).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "database/element_deletion.h"
#include "editing/drag_operations.h"
#include "session/repaint.h"
#include "support/render_diagram.h"
#include "support/showcase_diagram.h"
#include "view/call_graph_index.h"
#include "view/clone_wire_index.h"
#include "view/execution_levels.h"
#include "view/view_scrolling.h"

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

// Settling at once or one hop per repaint while it lives.
class LevelSettling {
 public:
  explicit LevelSettling(bool atOnce) { setLevelsSettleAtOnce(atOnce); }
  ~LevelSettling() { setLevelsSettleAtOnce(true); }
};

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

TEST(ExecutionLevels, LevelsComingBackThroughAConditionOrAWireStopAskingForRepaints) {
  // A wire from a condition on ring 2 back to ring 1 of its node would raise the node's
  // level by one on every repaint (the condition copies it); a wire that starts on a wire
  // from the node would lower it by one.
  struct Case {
    const char* name;
    void (*build)(RenderDiagram&);
  };
  const Case cases[] = {
      {"through a condition",
       [](RenderDiagram& d) {
         const Record n = d.node(100, 100, 2);
         const Record cond = d.condition(n, 2, 130, 80, 1);
         d.wire(ET_SYNC_WIRE_2WAY, cond, {cond.centerX() + 2, cond.centerY()}, n, ringLeft(n, 1));
       }},
      {"through a wire",
       [](RenderDiagram& d) {
         const Record n = d.node(100, 100, 2), m = d.node(300, 100, 2);
         const Record out = d.wire(ET_SYNC_WIRE, n, ringRight(n, 1), m, ringLeft(m, 2));
         d.wire(ET_SYNC_WIRE, out, {out.centerX(), out.centerY() + 4}, n, {n.centerX(), n.centerY() + 16});
       }},
  };
  for (const Case& c : cases) {
    for (bool atOnce : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (atOnce ? ", at once" : ", one hop per repaint"));
      LevelSettling mode(atOnce);
      RenderDiagram d;
      d.db.setDisplayPrefs(0x01);
      c.build(d);
      RecordingSurface s;
      EXPECT_LE(paintUntilSettled(d.editor, s), 2);
      EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_NONE);
    }
  }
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

// The diagram built and settled, then edited and settled again for each edit `edit` makes
// (false when it has none left).
template <typename Build, typename Edit>
Settled settled(bool atOnce, Build&& build, Edit&& edit) {
  LevelSettling mode(atOnce);
  RenderDiagram d;
  build(d);
  RecordingSurface s;
  Settled out;
  do {
    out.paints += paintUntilSettled(d.editor, s, 2000);
    EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_NONE);
  } while (edit(d));
  out.block = d.db.block();
  out.lastPicture = pictureOf(s);
  return out;
}

template <typename Build>
Settled settled(bool atOnce, Build&& build) {
  return settled(atOnce, build, [](RenderDiagram&) { return false; });
}

std::string firstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (i < kHeaderSize) return "header byte " + std::to_string(i);
    return "record " + std::to_string((i - kHeaderSize) / kRecordSize) + " byte " +
           std::to_string((i - kHeaderSize) % kRecordSize) + ": " + std::to_string(a[i]) + " vs " +
           std::to_string(b[i]);
  }
  return "none";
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
      {"a wire of a damaged file that starts on itself is a node's level source",
       [](RenderDiagram& d) {
         // It hands nothing on, and c keeps its level; b's new level starts the repaints.
         const Record a = d.node(100, 100, 2), b = d.node(200, 100, 2), c = d.node(300, 100, 2);
         const Record self = d.wire(ET_SYNC_WIRE, a, ringRight(a, 2), c, ringLeft(c, 1));
         self.setOwnerLink(self.link());
         self.setFlowLevel(7);
         d.wire(ET_SYNC_WIRE, b, ringRight(b, 2), c, {c.centerX(), c.centerY() - 16});
         d.wire(ET_SYNC_WIRE, a, ringRight(a, 2), b, ringLeft(b, 1));
       },
       2},
      {"an end that every snap moves back and forth, three repaints",
       [](RenderDiagram& d) {
         // The end on the condition flips between two points on each snap: it is left where
         // as many snaps as repaints leave it.
         const std::vector<Record> nodes = chain(d, 2, true);
         const Record cond = d.condition(nodes[0], 1, 100, 200, 1);
         d.wire(ET_DATA_WIRE, {}, {50, 300}, cond, {cond.centerX() - 1, cond.centerY() - 1});
       },
       3},
      {"a snap that moves an earlier wire's end onto ring 1 takes the level source over",
       [](RenderDiagram& d) {
         // x ends beyond c's only ring: its first snap puts it on the ring with ring number
         // 0, the second gives 1, and x is then c's level source before y is drawn.
         const Record a = d.node(100, 100, 2), b = d.node(200, 300, 2), c = d.node(400, 100, 1);
         d.wire(ET_SYNC_WIRE, a, ringRight(a, 1), c, {c.centerX() - 30, c.centerY()});
         d.wire(ET_SYNC_WIRE, b, ringRight(b, 2), c, ringRight(c, 1));
         d.wire(ET_SYNC_WIRE, a, ringRight(a, 2), b, ringLeft(b, 1));
       },
       2},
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
    EXPECT_TRUE(atOnce.block == oneHop.block) << firstDifference(atOnce.block, oneHop.block);
    EXPECT_EQ(atOnce.lastPicture, oneHop.lastPicture);
  }
  // The chain's levels themselves.
  RenderDiagram d;
  const std::vector<Record> nodes = chain(d, kChain, true);
  RecordingSurface s;
  EXPECT_EQ(paintUntilSettled(d.editor, s), 2);
  for (int i = 0; i <= kChain; ++i) EXPECT_EQ(nodes[size_t(i)].flowLevel(), i);
}

// A diagram of a few nodes (concentric and totem poles, clones among them), conditions and
// actions on their rings, and wires of the execution-flow and other types between any of
// them, some with damaged links; stale levels (some near 255), cycle marks, caches, and a
// view that leaves some elements out.
void buildRandom(RenderDiagram& d, uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  auto chance = [&](int percent) { return pick(100) < percent; };
  std::vector<Record> nodes, ringElements, all;
  const int nodeCount = 1 + pick(chance(20) ? 14 : 7);
  for (int i = 0; i < nodeCount; ++i) {
    const uint8_t layout = chance(70) ? 0x00 : (chance(50) ? 0x04 : 0x08);
    const Record n = d.node(pick(1200) - 200, pick(900) - 200, uint8_t(1 + pick(5)), layout);
    if (chance(40)) n.setFlowLevel(uint8_t(chance(50) ? pick(4) : 250 + pick(6)));
    if (!nodes.empty() && chance(15)) {  // a clone of an earlier node
      const Record master = nodes[size_t(pick(int(nodes.size())))];
      n.setOwnerLink(master.link());
      n.setRootLink(d.db.findRootOwner(master).link());
    }
    nodes.push_back(n);
    all.push_back(n);
  }
  auto ringPoint = [&](Record e, int ring, int jitter) {
    const int angle = pick(8);
    static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    const int32_t r = (e.width() >> 1) + 8 * (ring - 1);
    int32_t cx = e.centerX(), cy = e.centerY();
    if (e.elementType() == ET_NODE && e.isTotemPole()) cy += e.ringStepY() * (ring - 1);
    const int32_t rr = (dx[angle] && dy[angle]) ? r * 7 / 10 : r;
    return Point{cx + dx[angle] * rr + (jitter ? pick(2 * jitter + 1) - jitter : 0),
                 cy + dy[angle] * rr + (jitter ? pick(2 * jitter + 1) - jitter : 0)};
  };
  const int ringElementCount = pick(4);
  for (int i = 0; i < ringElementCount; ++i) {
    const Record o = nodes[size_t(pick(int(nodes.size())))];
    const uint8_t ring = uint8_t(1 + pick(std::max<int>(1, o.ringCount())));
    const Point p = ringPoint(o, ring, 0);
    const Record e = chance(50) ? d.condition(o, ring, p.x + 20, p.y - 4, uint8_t(1 + pick(2)))
                                : d.action(o, ring, p.x + 20, p.y - 4, chance(50));
    ringElements.push_back(e);
    all.push_back(e);
  }
  std::vector<Record> wires;
  const int wireCount = pick(chance(20) ? 24 : 12);
  static const uint16_t types[] = {ET_SYNC_WIRE,       ET_SYNC_WIRE,  ET_SYNC_WIRE,   ET_SYNC_WIRE_2WAY,
                                   ET_SYNC_WIRE_2WAY_B, ET_SIGNAL_WIRE, ET_DATA_WIRE, ET_MUTEX_WIRE};
  for (int i = 0; i < wireCount; ++i) {
    auto endElement = [&]() -> Record {
      const int k = pick(100);
      if (k < 75 || (ringElements.empty() && wires.empty())) return nodes[size_t(pick(int(nodes.size())))];
      if (k < 85 && !ringElements.empty()) return ringElements[size_t(pick(int(ringElements.size())))];
      if (k < 95 && !wires.empty()) return wires[size_t(pick(int(wires.size())))];
      return Record{};
    };
    const Record from = endElement(), to = endElement();
    // Calls mostly leave from any ring and end on ring 1.
    auto pointOn = [&](Record e, int ringOnePercent) {
      if (!e) return Point{pick(1000), pick(800)};
      if (e.isWire()) return Point{e.centerX() + pick(9) - 4, e.centerY() + pick(9) - 4};
      const int rings = e.elementType() == ET_NODE ? std::max<int>(1, e.ringCount()) : 1;
      return ringPoint(e, 1 + (chance(ringOnePercent) ? 0 : pick(rings)), chance(30) ? 6 : 0);
    };
    const Record w = d.wire(types[pick(8)], from, pointOn(from, 30), to, pointOn(to, 85));
    if (w.elementType() == ET_SYNC_WIRE && chance(10)) w.setMarkFlags(w.markFlags() | 0x04);
    if (chance(10)) w.setStyleFlags(w.styleFlags() | 0x20);  // inter-task
    if (chance(30)) w.setFlowLevel(uint8_t(pick(256)));
    if (chance(30)) {  // a cache from some earlier draw
      w.setWireCurveStartX(w.x() + 3), w.setWireCurveStartY(w.y());
      w.setWireCurveCtl1X(w.x() + 20), w.setWireCurveCtl1Y(w.y() + 1);
      w.setWireCurveCtl2X(w.width() - 20), w.setWireCurveCtl2Y(w.height());
      w.setWireCurveEndX(w.width() - 5), w.setWireCurveEndY(w.height() + 2);
    }
    wires.push_back(w);
    all.push_back(w);
  }
  // A chain of calls through the nodes in some order, its wires stored in another, so that
  // levels take several repaints to go down it.
  if (nodes.size() > 2 && chance(50)) {
    std::vector<Record> order = nodes;
    std::shuffle(order.begin(), order.end(), rng);
    std::vector<size_t> links;
    for (size_t k = 1; k < order.size(); ++k) links.push_back(k);
    std::shuffle(links.begin(), links.end(), rng);
    for (size_t k : links) {
      const Record a = order[k - 1], b = order[k];
      const Record w = d.wire(chance(70) ? ET_SYNC_WIRE : ET_SYNC_WIRE_2WAY, a,
                              ringPoint(a, 1 + pick(std::max<int>(1, a.ringCount())), 0), b, ringPoint(b, 1, 0));
      wires.push_back(w);
      all.push_back(w);
    }
  }
  // Damaged links: a wire that starts or ends on itself, on a freed record, on a record's
  // middle.
  for (const Record& w : wires) {
    const int k = pick(100);
    if (k < 4) w.setOwnerLink(w.link());
    else if (k < 8) w.setTargetLink(w.link());
    else if (k < 10) w.setTargetLink(w.targetLink() + 4);
  }
  if (chance(15)) all[size_t(pick(int(all.size())))].setStatus(0);
  if (chance(10)) all[size_t(pick(int(all.size())))].setElementType(ET_INVALID);
  d.db.setDisplayPrefs(uint8_t((d.db.displayPrefs() & ~0x03) | pick(4)));
  if (chance(50)) {
    d.db.setScrollPrefs(0x00);
    onViewSize(d.editor, 200 + pick(800), 150 + pick(600));
    const int32_t ox = pick(800) - 300, oy = pick(600) - 300;
    ViewState& v = d.editor.view;
    const int32_t w = v.viewRight - v.viewLeft, h = v.viewBottom - v.viewTop;
    v.viewLeft = ox, v.viewTop = oy, v.viewRight = ox + w, v.viewBottom = oy + h;
    if (chance(30)) d.db.setZoomLevel(int8_t(pick(3) - 1));
  }
}

// An edit between settlings: an element deleted (a wire's end node then loses its level), a
// wire's end put on another element, an element dragged with what hangs on it, a wire's
// end or middle dragged, colour coding switched, the view scrolled.
void editRandomly(RenderDiagram& d, std::mt19937& rng) {
  auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
  DiagramDatabase& db = d.db;
  std::vector<Record> used;
  for (uint32_t i = 0; i < db.recordCount(); ++i)
    if (db.recordAt(i).isInUse()) used.push_back(db.recordAt(i));
  if (used.empty()) return;
  const Record e = used[size_t(pick(int(used.size())))];
  EditorState& ed = d.editor.edit;
  switch (pick(6)) {
    case 0: (void)deleteElement(db, e); break;
    case 1:
      if (e.isWire()) {
        const Record to = used[size_t(pick(int(used.size())))];
        e.setTargetLink(to.link());
        e.setWidth(to.centerX() + (to.width() >> 1)), e.setHeight(to.centerY());
      }
      break;
    case 2:
    case 3:
      ed.editMode = EM_DRAGGING;
      ed.pendingElement = e;
      ed.grabOffsetX = ed.grabOffsetY = 0;
      ed.pointerX = e.centerX() + pick(81) - 40, ed.pointerY = e.centerY() + pick(81) - 40;
      if (e.isWire()) {
        ed.wirePartHit = WP_MIDDLE + pick(5);
        dragWire(d.editor, e);
      } else {
        dragGeneric(d.editor, e);
      }
      ed.editMode = EM_IDLE;
      ed.pendingElement = {};
      ed.wirePartHit = WP_NONE;
      break;
    case 4: db.setDisplayPrefs(uint8_t(db.displayPrefs() ^ 0x01)); break;
    case 5: {
      ViewState& v = d.editor.view;
      const int32_t dx = pick(401) - 200, dy = pick(401) - 200;
      v.viewLeft += dx, v.viewRight += dx, v.viewTop += dy, v.viewBottom += dy;
      break;
    }
  }
}

TEST(ExecutionLevels, RandomDiagramsSettleAtOnceToWhatOneHopPerPaintReaches) {
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    auto settledBy = [seed](bool atOnce) {
      return settled(
          atOnce, [seed](RenderDiagram& d) { buildRandom(d, seed); },
          [edits = std::mt19937(seed), left = 3](RenderDiagram& d) mutable {
            if (left-- == 0) return false;
            editRandomly(d, edits);
            return true;
          });
    };
    const Settled oneHop = settledBy(false), atOnce = settledBy(true);
    EXPECT_LE(atOnce.paints, oneHop.paints);
    EXPECT_TRUE(atOnce.block == oneHop.block) << firstDifference(atOnce.block, oneHop.block);
    EXPECT_EQ(atOnce.lastPicture, oneHop.lastPicture);
  }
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

// Copies of one execution-flow wire from a condition, with the ring numbers and levels a
// file stored: as each copy is drawn or snapped its end moves on or off ring 1, which
// changes the wire the walks take at its end node. The work of a paint must stay a small
// multiple of the diagram's records (it was quadratic), and the settled diagram is still
// what one hop per paint reaches.
TEST(ExecutionLevels, CopiesOfOneWireFromAConditionSettleInLinearWork) {
  struct Case {
    const char* name;
    uint8_t ringsA, ringsB, conditionRing;
    bool colours, conditionOnB;
    Point start, end;  // from the condition's and the end node's centres
    uint16_t type;
    uint8_t conditionLevel, levelA, levelB, wireRing, wireEndRing, wireLevel;
  };
  const Case cases[] = {
      {"each copy a new first wire at the end node", 3, 1, 1, true, true, {11, -24}, {-11, -28}, ET_SYNC_WIRE_2WAY_B,
       0, 51, 81, 4, 1, 176},
      {"each snap moves a copy's end off ring 1", 2, 1, 1, true, false, {35, -5}, {-27, 9}, ET_SYNC_WIRE_2WAY, 215,
       95, 84, 0, 1, 37},
      {"without colours", 3, 2, 3, false, false, {2, 23}, {23, 5}, ET_SYNC_WIRE_2WAY, 195, 84, 241, 3, 1, 218},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto build = [&c](RenderDiagram& d, int copies) {
      d.db.setDisplayPrefs(c.colours ? 0x01 : 0x00);
      const Record a = d.node(100, 100, c.ringsA), b = d.node(300, 100, c.ringsB);
      const Record cond = d.condition(c.conditionOnB ? b : a, c.conditionRing, 200, 200, 2);
      cond.setFlowLevel(c.conditionLevel), a.setFlowLevel(c.levelA), b.setFlowLevel(c.levelB);
      for (int i = 0; i < copies; ++i) {
        const Record w = d.wire(c.type, cond, {cond.centerX() + c.start.x, cond.centerY() + c.start.y}, b,
                                {b.centerX() + c.end.x, b.centerY() + c.end.y});
        w.setRingNumber(c.wireRing), w.setEndRingNumber(c.wireEndRing), w.setFlowLevel(c.wireLevel);
      }
    };
    RenderDiagram d;
    build(d, 4000);
    RecordingSurface s;
    const uint64_t before = levelPropagationWork();
    const int paints = paintUntilSettled(d.editor, s);
    EXPECT_LE(paints, 3);
    EXPECT_LE(levelPropagationWork() - before, 8u * d.db.recordCount());
    const auto small = [&](RenderDiagram& r) { build(r, 40); };
    const Settled oneHop = settled(false, small), atOnce = settled(true, small);
    EXPECT_TRUE(atOnce.block == oneHop.block) << firstDifference(atOnce.block, oneHop.block);
    EXPECT_EQ(atOnce.lastPicture, oneHop.lastPicture);
  }
}

// A condition that owns itself (a damaged file) raises its own level on every repaint, and
// the copies of a wire from it hand each new level on: the levels never rest, in one hop per
// paint as at once. Each paint must still stop after work linear in the diagram and ask
// for the next.
TEST(ExecutionLevels, LevelsThatNeverRestCostLinearWorkPerPaint) {
  RenderDiagram d;
  d.db.setDisplayPrefs(0x01);
  const Record b = d.node(300, 100, 1);
  const Record cond = d.condition(b, 2, 200, 200, 1);
  cond.setOwnerLink(cond.link());
  for (int i = 0; i < 4000; ++i) d.wire(ET_SYNC_WIRE_2WAY, cond, {cond.centerX(), cond.centerY()}, b, ringLeft(b, 1));
  RecordingSurface s;
  drawInFullOnNextPaint(d.editor);
  for (int paint = 0; paint < 3; ++paint) {
    SCOPED_TRACE(paint);
    const uint64_t before = levelPropagationWork();
    s.clear();
    paintDiagram(d.editor, s);
    EXPECT_LE(levelPropagationWork() - before, 200u * d.db.recordCount());
    EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_FULL);
  }
}

}  // namespace
}  // namespace zuv::test
