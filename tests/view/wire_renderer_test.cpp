// SPDX-License-Identifier: MIT
// The wire renderer: end geometry, end figures of every wire type, the curve, midpoint
// and inter-task marks, parameters, re-snapping of the ends and the placing modes.
#include <gtest/gtest.h>

#include <vector>

#include "support/render_diagram.h"
#include "view/wire_renderer.h"

namespace zuv::test {
namespace {

// Draws single wires onto a recording surface and compares the recorded calls with exact
// coordinates. Most tests use two nodes whose facing ring points are (116, 100) and (284, 100),
// which puts the midpoint at (200, 100). A draw does more than paint: it snaps the ends onto their
// rings and stores the curve in the record, and the next draw may use that stored curve, so the
// number and order of draws matter. The erase pass and the placing modes are checked for what they
// leave alone as well as for what they draw.
struct Segment {
  int32_t x1, y1, x2, y2;
  bool operator==(const Segment&) const = default;
};

// Keeps the order of drawing and the direction of each line, so the comparisons below depend on
// both.
std::vector<Segment> linesOf(const RecordingSurface& s) {
  std::vector<Segment> out;
  for (const DrawCall& c : s.of(DrawOp::Line)) out.push_back({c.x1, c.y1, c.x2, c.y2});
  return out;
}

// Lets a failed comparison print coordinates; it sits in the namespace of Segment so that the test
// library finds it by argument lookup.
std::ostream& operator<<(std::ostream& os, const Segment& s) {
  return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

// The points are E plus shifted parts of the direction u: t takes u >> 4, s takes u >> 3 and c
// takes u >> 2. The a pair lies beside t by u >> 5 and the b pair beside s by u >> 4, both at
// right angles to u. For u = (70, -71), t is (100 + 4, 200 - 5), and a1 is t + (3, 2) = (107,
// 197), since -71 >> 5 is -3. A zero direction collapses everything onto E.
TEST(WireEndGeometry, PointsAroundAnEndForSeveralDirections) {
  struct Case {
    int32_t ux, uy;
    Point t, c, a1, a2, b1, b2, s;
  };
  // E = (100, 200). Negative components shift towards minus infinity: -100 >> 4 = -7.
  const Case cases[] = {
      {100, 0, {106, 200}, {125, 200}, {106, 203}, {106, 197}, {112, 206}, {112, 194}, {112, 200}},
      {0, 100, {100, 206}, {100, 225}, {97, 206}, {103, 206}, {94, 212}, {106, 212}, {100, 212}},
      {-100, 0, {93, 200}, {75, 200}, {93, 196}, {93, 204}, {87, 193}, {87, 207}, {87, 200}},
      {70, -71, {104, 195}, {117, 182}, {107, 197}, {101, 193}, {113, 195}, {103, 187}, {108, 191}},
      {0, 0, {100, 200}, {100, 200}, {100, 200}, {100, 200}, {100, 200}, {100, 200}, {100, 200}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "u = (" << k.ux << ", " << k.uy << ")");
    const WireEndGeometry g = wireEndGeometry({100, 200}, k.ux, k.uy);
    EXPECT_EQ(g.e, (Point{100, 200}));
    EXPECT_EQ(g.t, k.t);
    EXPECT_EQ(g.c, k.c);
    EXPECT_EQ(g.a1, k.a1);
    EXPECT_EQ(g.a2, k.a2);
    EXPECT_EQ(g.b1, k.b1);
    EXPECT_EQ(g.b2, k.b2);
    EXPECT_EQ(g.s, k.s);
  }
}

// Two one-ring nodes side by side: a wire from (116, 100) on the left one, direction
// (100, 0), to (284, 100) on the right one, direction (-100, 0).
struct TwoNodes : RenderDiagram {
  Record a = node(100, 100);
  Record b = node(300, 100);
  // The ends are given exactly on the rings, so snapping during a draw leaves them where they are.
  Record connect(uint16_t type) { return wire(type, a, {116, 100}, b, {284, 100}); }
};

// The figures are built from the end geometry. At the start, u = (100, 0) puts t at 122, 6 away;
// at the end, u = (-100, 0) puts t at 277, 7 away, because negative parts round away from zero.
// The figures at the two ends are therefore not mirror images.
TEST(WireRenderer, EndFiguresOfEveryWireType) {
  const std::vector<Segment> stub = {{116, 100, 122, 100}};
  const std::vector<Segment> closedStart = {{116, 100, 122, 97}, {122, 97, 122, 103}, {122, 103, 116, 100}};
  const std::vector<Segment> openStart = {{116, 100, 122, 97}, {122, 103, 116, 100}, {116, 100, 122, 100}};
  const std::vector<Segment> closedEnd = {{284, 100, 277, 104}, {277, 104, 277, 96}, {277, 96, 284, 100}};
  const std::vector<Segment> openEnd = {{284, 100, 277, 104}, {277, 96, 284, 100}, {284, 100, 277, 100}};
  const std::vector<Segment> stubEnd = {{284, 100, 277, 100}};
  const std::vector<Segment> slantedEnd = {
      {284, 100, 277, 96}, {277, 96, 271, 107}, {271, 107, 271, 93}, {271, 93, 259, 100}, {284, 100, 277, 100}};
  const std::vector<Segment> diamondEnd = {
      {284, 100, 271, 100}, {271, 100, 271, 93}, {271, 93, 259, 100}, {259, 100, 271, 107}, {271, 107, 271, 100}};
  struct Case {
    uint16_t type;
    std::vector<Segment> start, end;
  };
  const Case cases[] = {
      {ET_SYNC_WIRE, stub, closedEnd},          {ET_SYNC_WIRE_2WAY, closedStart, closedEnd},
      {ET_SYNC_WIRE_2WAY_B, closedStart, closedEnd}, {ET_SIGNAL_WIRE, stub, openEnd},
      {ET_SIGNAL_WIRE_2WAY, openStart, openEnd}, {ET_DATA_WIRE, stub, stubEnd},
      {ET_HARDWARE_WIRE, stub, slantedEnd},     {ET_MUTEX_WIRE, stub, diamondEnd},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "type " << k.type);
    // A new diagram for each type, so no stored curve or selection carries over.
    TwoNodes d;
    const Record w = d.connect(k.type);
    std::vector<Segment> expected = k.start;
    // The start figure is drawn before the end figure, and the expected list follows that order.
    expected.insert(expected.end(), k.end.begin(), k.end.end());
    EXPECT_EQ(linesOf(drawOne(d.editor, w)), expected);
  }
}

// Seven points make two cubic pieces that meet at the wire's centre, (200, 60). The curve starts
// and ends at the t points, 122 and 277, with the c points 141 and 259 as outer controls. Just
// these four are cached; the three points between them are the bends set above.
TEST(WireRenderer, CurveRunsThroughTheBendsAndIsCached) {
  TwoNodes d;
  const Record w = d.connect(ET_DATA_WIRE);
  w.setWirePoint1X(150), w.setWirePoint1Y(80);
  w.setCenterX(200), w.setCenterY(60);
  w.setWirePoint3X(250), w.setWirePoint3Y(80);
  const RecordingSurface s = drawOne(d.editor, w);
  const std::vector<Point> curve = {{122, 100}, {141, 100}, {150, 80}, {200, 60}, {250, 80}, {259, 100}, {277, 100}};
  ASSERT_EQ(s.of(DrawOp::Bezier).size(), 1u);
  EXPECT_EQ(s.of(DrawOp::Bezier)[0].points, curve);
  EXPECT_EQ((Point{w.wireCurveStartX(), w.wireCurveStartY()}), curve[0]);
  EXPECT_EQ((Point{w.wireCurveCtl1X(), w.wireCurveCtl1Y()}), curve[1]);
  EXPECT_EQ((Point{w.wireCurveCtl2X(), w.wireCurveCtl2Y()}), curve[5]);
  EXPECT_EQ((Point{w.wireCurveEndX(), w.wireCurveEndY()}), curve[6]);
}

TEST(WireRenderer, WhiteSpaceBandRedrawsTheCachedCurveFirst) {
  TwoNodes d;
  d.db.setDisplayPrefs(0x02);
  const Record w = d.connect(ET_DATA_WIRE);
  drawOne(d.editor, w);  // fills the cache
  // The band of the second draw lies under the curve the first one drew.
  const RecordingSurface s = drawOne(d.editor, w);
  const std::vector<DrawCall> curves = s.of(DrawOp::Bezier);
  ASSERT_EQ(curves.size(), 2u);
  // The wide white band must come before the wire itself, or it would cover the line.
  EXPECT_EQ(curves[0].pen, (Pen{7, kWhite}));
  EXPECT_EQ(curves[0].points, curves[1].points);
  EXPECT_EQ(curves[1].pen, Pen{});
}

TEST(WireRenderer, WhiteSpaceBandOfANeverDrawnWireFollowsTheWire) {
  // A wire whose cache was never built (all zero) gets its band along the curve it is
  // about to draw, not along a curve from the origin; a built cache is kept, however old.
  TwoNodes d;
  d.db.setDisplayPrefs(0x02);
  const Record w = d.connect(ET_SYNC_WIRE);
  // Confirms the starting condition: the bitwise or is 0 only if all three cached values are 0.
  ASSERT_EQ(w.wireCurveStartX() | w.wireCurveCtl1Y() | w.wireCurveEndX(), 0);
  const std::vector<DrawCall> first = drawOne(d.editor, w).of(DrawOp::Bezier);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].pen, (Pen{7, kWhite}));
  EXPECT_EQ(first[0].points, first[1].points);
  // Shifts the cached start by hand, so that a band drawn from the cache can be told apart from
  // one computed afresh.
  w.setWireCurveStartX(w.wireCurveStartX() + 40);
  const std::vector<DrawCall> second = drawOne(d.editor, w).of(DrawOp::Bezier);
  ASSERT_EQ(second.size(), 2u);
  // The band starts 40 to the right of the wire, which shows that it still used the altered cache.
  EXPECT_EQ(second[0].points[0].x, second[1].points[0].x + 40);
}

// The circles share the centre (200, 100). The plain midpoint circle of radius 2 comes first, then
// the inter-task marks of radius 4, 3 and 1.
TEST(WireRenderer, MidpointCircleInterTaskMarksAndText) {
  TwoNodes d;
  const Record w = d.connect(ET_SYNC_WIRE);
  w.setStyleFlags(0x21);  // inter-task
  const RecordingSurface s = drawOne(d.editor, w);
  std::vector<Segment> circles;
  for (const DrawCall& c : s.of(DrawOp::Ellipse)) circles.push_back({c.x1, c.y1, c.x2, c.y2});
  const std::vector<Segment> expected = {
      {198, 98, 202, 102}, {196, 96, 204, 104}, {197, 97, 203, 103}, {199, 99, 201, 101}};
  EXPECT_EQ(std::vector<Segment>(circles.begin(), circles.begin() + 4), expected);
  const DrawCall* text = s.findText("inter-task");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->x1, 205);
  EXPECT_EQ(text->y1, 92);
  EXPECT_EQ(text->font, paintResources().fontTag);
}

TEST(WireRenderer, ParametersBesideTheMidpoint) {
  TwoNodes d;
  const Record w = d.connect(ET_SYNC_WIRE);
  w.setStatus(0x21);
  w.setWirePassedParams("a, b");
  w.setWireReturnParam("r");
  w.setLabelOffsetX(5), w.setLabelOffsetY(-3);
  const RecordingSurface s = drawOne(d.editor, w);
  const DrawCall* passed = s.findText("a, b");
  const DrawCall* returned = s.findText("r");
  ASSERT_TRUE(passed && returned);
  // Both texts start at the same x, and the returned parameter stands 18 below the passed ones.
  EXPECT_EQ((Point{passed->x1, passed->y1}), (Point{195, 80}));
  EXPECT_EQ((Point{returned->x1, returned->y1}), (Point{195, 98}));
  EXPECT_EQ(passed->font, paintResources().fontX1);
}

TEST(WireRenderer, SelectedWireIsInvertedAndShowsItsBends) {
  TwoNodes d;
  const Record w = d.connect(ET_DATA_WIRE);
  d.editor.edit.selectedElement = w;
  const RecordingSurface s = drawOne(d.editor, w);
  const std::vector<DrawCall> inverted = s.of(DrawOp::InvertEllipse);
  ASSERT_EQ(inverted.size(), 1u);
  // A box of radius 7 around the midpoint (200, 100).
  EXPECT_EQ((Segment{inverted[0].x1, inverted[0].y1, inverted[0].x2, inverted[0].y2}), (Segment{193, 93, 207, 107}));
  const std::vector<DrawCall> ellipses = s.of(DrawOp::Ellipse);
  ASSERT_GE(ellipses.size(), 2u);
  // The bend marks are the last two ellipses drawn, so they are taken from the back, whatever
  // number of circles came before.
  const DrawCall& b1 = ellipses[ellipses.size() - 2];
  const DrawCall& b3 = ellipses.back();
  // The bends lie a quarter of the way in from each end, at 116 + 42 = 158 and 284 - 42 = 242.
  // Each mark's box runs from one before to two after that point.
  EXPECT_EQ((Segment{b1.x1, b1.y1, b1.x2, b1.y2}), (Segment{157, 99, 160, 102}));
  EXPECT_EQ((Segment{b3.x1, b3.y1, b3.x2, b3.y2}), (Segment{241, 99, 244, 102}));
}

// The distance from the node's centre picks the ring. At 19 the ring of 16 is nearest; at 20,
// halfway between 16 and 24, the outer one wins. A distance of 35 still counts as ring 3, while 40
// is also put on the radius of 32 but recorded as ring 0.
TEST(WireRenderer, EndsSnapAgainOntoTheirRingsOnEveryDraw) {
  // A three-ring node: rings of radius 16, 24, 32 around (100, 100).
  struct Case {
    Point stored;
    Point snapped;
    uint8_t ring;
  };
  const Case cases[] = {
      {{119, 100}, {116, 100}, 1},
      {{120, 100}, {124, 100}, 2},
      {{100, 135}, {100, 132}, 3},
      {{100, 60}, {100, 68}, 0},  // beyond the outermost ring: on it, ring 0
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "stored (" << k.stored.x << ", " << k.stored.y << ")");
    RenderDiagram d;
    const Record a = d.node(100, 100, 3);
    const Record b = d.node(300, 100);
    const Record w = d.wire(ET_DATA_WIRE, a, k.stored, b, {290, 100});
    drawOne(d.editor, w);
    EXPECT_EQ((Point{w.x(), w.y()}), k.snapped);
    EXPECT_EQ(w.ringNumber(), k.ring);
    // The width and height fields hold the wire's second end. It was stored at 290, 10 from its
    // node's centre, and moves out to the single ring of 16 at 284.
    EXPECT_EQ((Point{w.width(), w.height()}), (Point{284, 100}));
    EXPECT_EQ(w.endRingNumber(), 1);
  }
}

// An erase must cover what is on the screen, so it works from the record as it stands; snapping
// first would wipe the wrong place.
TEST(WireRenderer, EraseDrawsWhereTheWireWasAndWritesNothing) {
  TwoNodes d;
  const Record w = d.connect(ET_SYNC_WIRE);
  w.setX(119);  // off the ring: a normal draw would snap it back to 116
  d.editor.edit.wirePartHit = WP_END;
  const RecordingSurface s = drawOne(d.editor, w, REDRAW_ERASE);
  EXPECT_EQ(w.x(), 119);
  // The wire had no draw before this one, so a cached start of 0 shows that the erase did not fill
  // the cache.
  EXPECT_EQ(w.wireCurveStartX(), 0);
  // The old cached curve and the highlight region are wiped in the pass's white pen.
  EXPECT_EQ(s.of(DrawOp::Bezier).size(), 2u);
  const std::vector<DrawCall> ellipses = s.of(DrawOp::Ellipse);
  ASSERT_GE(ellipses.size(), 2u);
  // This box has radius 8, one more than the selection highlight of radius 7, so it covers the
  // highlight completely.
  EXPECT_EQ((Segment{ellipses[1].x1, ellipses[1].y1, ellipses[1].x2, ellipses[1].y2}), (Segment{192, 92, 208, 108}));
  for (const DrawCall& c : s.calls) EXPECT_EQ(c.pen.color, kWhite);
}

// The centre becomes the middle of the two ends, (116 + 300) / 2 = 208 and (100 + 200) / 2 = 150.
// Each outer bend is the middle between the centre and its end, so (162, 125) and (254, 175).
TEST(WireRenderer, PlacingRespreadsTheBendsBetweenTheEnds) {
  RenderDiagram d;
  const Record a = d.node(100, 100);
  const Record w = d.wire(ET_DATA_WIRE, a, {116, 100}, {}, {300, 200});
  d.editor.edit.pendingElement = w;
  d.editor.edit.editMode = EM_NEW_PLACING;
  drawOne(d.editor, w);
  EXPECT_EQ((Point{w.centerX(), w.centerY()}), (Point{208, 150}));
  EXPECT_EQ((Point{w.wirePoint1X(), w.wirePoint1Y()}), (Point{162, 125}));
  EXPECT_EQ((Point{w.wirePoint3X(), w.wirePoint3Y()}), (Point{254, 175}));
  // With no node at this end there is no ring to snap to.
  EXPECT_EQ((Point{w.width(), w.height()}), (Point{300, 200}));  // free end kept
}

// The single circle has radius 2 around (120, 80), the middle of the two ends. The wire is also
// selected, yet no highlight or bend marks may appear in this mode.
TEST(WireRenderer, WireFollowingThePointerShowsOnlyItsMidpoint) {
  TwoNodes d;
  const Record w = d.wire(ET_SYNC_WIRE, {}, {100, 100}, {}, {140, 60});
  d.editor.edit.pendingElement = w;
  d.editor.edit.editMode = EM_NEW_FOLLOWING;
  d.editor.edit.selectedElement = w;
  const RecordingSurface s = drawOne(d.editor, w);
  ASSERT_EQ(s.calls.size(), 1u);
  EXPECT_EQ(s.calls[0].op, DrawOp::Ellipse);
  EXPECT_EQ((Segment{s.calls[0].x1, s.calls[0].y1, s.calls[0].x2, s.calls[0].y2}), (Segment{118, 78, 122, 82}));
}

// With no node to give a direction, it comes from the curve: the offsets of 6 and 3 at the start,
// and 7 and 4 at the end, are those of wires attached to nodes.
TEST(WireRenderer, FreeEndsPointTheirMarksAlongTheCurve) {
  RenderDiagram d;
  // No elements at either end, the bends on the line from (100, 100) to (200, 100).
  const Record w = d.wire(ET_SYNC_WIRE_2WAY, {}, {100, 100}, {}, {200, 100});
  const std::vector<Segment> lines = linesOf(drawOne(d.editor, w));
  // Three lines for each closed arrowhead, so index 3 is the first line of the end figure.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], (Segment{100, 100, 106, 97}));  // start arrowhead opens to the right
  EXPECT_EQ(lines[3], (Segment{200, 100, 193, 104}));  // end arrowhead opens to the left
}

}  // namespace
}  // namespace zuv::test
