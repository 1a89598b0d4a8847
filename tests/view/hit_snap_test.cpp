// SPDX-License-Identifier: MIT
// Hit-tests and terminal snaps: distances at the ring boundaries, hints, tolerances,
// the integer conventions and the hit-test walk.
#include <gtest/gtest.h>

#include <limits>

#include "support/diagram_builder.h"
#include "session/editor.h"
#include "support/fake_host.h"
#include "view/hit_testing.h"
#include "view/integer_math.h"
#include "view/view_handlers.h"

namespace zuv {
namespace {

class HitSnapTest : public ::testing::Test {
 protected:
  HitSnapTest() : editor(host), build(editor.db) {}
  int snap(Record e, int32_t& x, int32_t& y) { return viewHandlersOf(e).snapToElement(editor, e, x, y); }
  Record hit(Record e, int32_t x, int32_t y) { return viewHandlersOf(e).hitTestElement(editor, e, x, y); }
  test::FakeHost host;
  Editor editor;
  test::DiagramBuilder build;
};

TEST(IntegerMath, SquareRootRoundsToNearest) {
  struct Case {
    uint64_t n, root;
  } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {12, 3}, {13, 4}, {361, 19}, {380, 19}, {381, 20}};
  for (const Case& c : cases) EXPECT_EQ(sqrtRounded(c.n), c.root) << c.n;
  // Squared distances of points across the world need more than 32 bits.
  EXPECT_EQ(sqrtRounded(square(30000) + square(30000)), 42426u);
  EXPECT_EQ(sqrtRounded(square(int64_t(1) << 40)), uint64_t(1) << 40);
}

TEST(IntegerMath, ScaledQuotientsTruncateTowardsZeroWhateverTheWidthTheyNeed) {
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
  struct Case {
    int64_t a, b, c, quotient;
  } cases[] = {{16, 30, 50, 9},         {16, -30, 50, -9},      {-7, 3, 2, -10},
               {kMax, 2, 4, kMax / 2},  // the product needs 128 bits
               {kMin, 1, -1, kMax},     // the quotient does not fit 64 bits
               {kMin, 2, -1, kMax},     {kMax, 3, 1, kMax},     {-kMax, 3, 1, kMin},
               {5, 7, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(mulDivTrunc(c.a, c.b, c.c), c.quotient) << c.a << " * " << c.b << " / " << c.c;
  EXPECT_EQ(quotientOrHuge(1000, 7), 142u);
  EXPECT_EQ(quotientOrHuge(u128(1) << 70, u128(1) << 6), u128(1) << 64);
  EXPECT_EQ(quotientOrHuge(5, 0), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(quotientOrHuge(0, 0), 0u);
}

TEST_F(HitSnapTest, ConcentricSnapPicksTheNearestRingAndFlagsPointsBeyondTheLast) {
  Record n = build.node(100, 100, 3);  // centre (116, 116), rings of radius 16, 24, 32
  struct Case {
    int distance, ring, radius;
  } cases[] = {{0, 1, 0}, {5, 1, 16}, {19, 1, 16}, {20, 2, 24}, {27, 2, 24}, {28, 3, 32}, {35, 3, 32}, {36, 0, 32},
               {500, 0, 32}};
  for (const Case& c : cases) {
    for (int sign : {1, -1}) {
      int32_t x = 116 + sign * c.distance, y = 116;
      EXPECT_EQ(snap(n, x, y), c.ring) << c.distance;
      if (c.distance != 0) {
        EXPECT_EQ(x, 116 + sign * c.radius) << c.distance;
      }
      EXPECT_EQ(y, 116);
      EXPECT_EQ(editor.view.snap.snapDirX, c.distance == 0 ? 0 : sign * 100);
    }
  }
}

TEST_F(HitSnapTest, SnapDirectionIsTruncatedAndPointProjectsRadially) {
  Record n = build.node(100, 100, 1);
  int32_t x = 116 + 30, y = 116 + 40;  // distance 50
  EXPECT_EQ(snap(n, x, y), 0);
  EXPECT_EQ(editor.view.snap.snapDirX, 60);
  EXPECT_EQ(editor.view.snap.snapDirY, 80);
  EXPECT_EQ(x, 116 + 16 * 30 / 50);
  EXPECT_EQ(y, 116 + 16 * 40 / 50);
  x = 116 - 1;
  y = 116 + 2;  // distance sqrt(5) rounds to 2
  snap(n, x, y);
  EXPECT_EQ(editor.view.snap.snapDirX, -50);
  EXPECT_EQ(editor.view.snap.snapDirY, 100);
}

TEST_F(HitSnapTest, RingHintsOnBothLayouts) {
  Record concentric = build.node(100, 100, 3);
  Record totem = build.node(300, 300, 3, test::Layout::GrowDown);  // ring centres y 316, 358, 400
  struct Case {
    Record node;
    int hint;
    int32_t x, y;
    int ring;
    int32_t ex, ey;
  } cases[] = {
      {concentric, 5, 200, 116, 0, 148, 116},  // beyond the rings: lands on ring 3, returns 0
      {concentric, 2, 117, 116, 2, 140, 116},  // inside ring 1 but hinted to ring 2
      {totem, 5, 316, 500, 3, 316, 416},       // hint limited to the ring count
      {totem, 2, 316, 316, 2, 316, 342},       // the point above ring 2's centre lands on its top
  };
  for (const Case& c : cases) {
    editor.view.snap.snapRingHint = c.hint;
    int32_t x = c.x, y = c.y;
    EXPECT_EQ(snap(c.node, x, y), c.ring) << c.hint;
    EXPECT_EQ(x, c.ex);
    EXPECT_EQ(y, c.ey);
    EXPECT_EQ(editor.view.snap.snapRingHint, 0);  // one-shot
  }
}

TEST_F(HitSnapTest, TotemPoleSnapWalksRingsOutwardsWithinFourUnits) {
  Record totem = build.node(300, 300, 3, test::Layout::GrowUp);  // ring centres y 316, 274, 232
  struct Case {
    int32_t x, y;
    int ring;
    int32_t ex, ey;
  } cases[] = {
      {316 + 19, 316, 1, 332, 316},  // within ring 1 grown by 4
      {316 + 21, 316, 0, 319, 247},  // outside all: projected onto ring 3 from its centre
      {316, 274 - 10, 2, 316, 258},  // inside ring 2
      {316, 232 - 20, 3, 316, 216},  // on ring 3 grown by 4
      {316, 232 - 21, 0, 316, 216},
  };
  for (const Case& c : cases) {
    int32_t x = c.x, y = c.y;
    EXPECT_EQ(snap(totem, x, y), c.ring) << c.x << "," << c.y;
    EXPECT_EQ(x, c.ex) << c.x << "," << c.y;
    EXPECT_EQ(y, c.ey) << c.x << "," << c.y;
  }
  // The direction of the last case is taken from ring 3's centre, straight up.
  EXPECT_EQ(editor.view.snap.snapDirX, 0);
  EXPECT_EQ(editor.view.snap.snapDirY, -100);
}

TEST_F(HitSnapTest, NodeHitTestAcceptsTwoUnitsBeyondEachRing) {
  Record n = build.node(100, 100, 3);
  struct Case {
    int dx, dy;
    bool hit;
    int ring;
  } cases[] = {{0, 0, true, 1}, {18, 0, true, 1}, {19, 0, true, 2}, {26, 0, true, 2}, {27, 0, true, 3},
               {34, 0, true, 3}, {35, 0, false, 0}, {0, -34, true, 3}, {24, 24, true, 3}, {25, 25, false, 0}};
  for (const Case& c : cases) {
    const Record r = hit(n, 116 + c.dx, 116 + c.dy);
    EXPECT_EQ(bool(r), c.hit) << c.dx << "," << c.dy;
    EXPECT_EQ(editor.view.snap.hitRingNumber, c.ring) << c.dx << "," << c.dy;
    EXPECT_EQ(editor.edit.grabOffsetX, c.dx);
    EXPECT_EQ(editor.edit.grabOffsetY, c.dy);
  }
  // A totem pole is hit on any of its stacked rings.
  Record totem = build.node(300, 300, 3, test::Layout::GrowDown);
  EXPECT_TRUE(hit(totem, 316, 400 + 17));
  EXPECT_EQ(editor.view.snap.hitRingNumber, 3);
  EXPECT_FALSE(hit(totem, 316, 400 + 19));
}

TEST_F(HitSnapTest, RoundAndBoxElements) {
  Record icon = build.element(ET_EXEC_ICON, ROW_EXEC_ICON, 100, 100, 48, 48);  // centre 124
  Record comment = build.element(ET_COMMENT, ROW_COMMENT, 200, 200, 4, 4);    // centre 202
  Record data = build.element(ET_DATA, ROW_DATA, 300, 300, 26, 14);           // centre (313, 307)
  struct Case {
    Record e;
    int32_t x, y;
    bool hit;
  } cases[] = {
      {icon, 124 + 26, 124, true},   {icon, 124 + 27, 124, false}, {comment, 202, 212, true},
      {comment, 202, 213, false},    {data, 300, 300, true},       {data, 326, 314, true},
      {data, 299, 305, false},       {data, 313, 315, false},
  };
  for (const Case& c : cases) EXPECT_EQ(bool(hit(c.e, c.x, c.y)), c.hit) << c.x << "," << c.y;

  // The circle snap lands on the outline; 1 within 4 units outside it, else 0.
  int32_t x = 124 + 27, y = 124;
  EXPECT_EQ(snap(icon, x, y), 1);
  EXPECT_EQ(x, 148);
  x = 124 + 28;
  EXPECT_EQ(snap(icon, x, y), 0);
  EXPECT_EQ(x, 148);
  // The box snap goes to the corner of the point's quadrant and keeps a hint.
  editor.view.snap.snapRingHint = 2;
  x = 313;
  y = 306;
  EXPECT_EQ(snap(data, x, y), 1);
  EXPECT_EQ(x, 326);
  EXPECT_EQ(y, 300);
  EXPECT_EQ(editor.view.snap.snapRingHint, 2);
}

TEST_F(HitSnapTest, WireIsGrabbedByItsMiddleUnlessSelected) {
  Record a = build.node(0, 0), b = build.node(200, 0);
  Record w = build.wire(ET_SYNC_WIRE, a, 1, 32, 16, b, 1, 200, 16);  // middle (116, 16), bends x 74 and 158
  w.setCenterX(-3);
  w.setCenterY(16);
  struct Case {
    bool selected;
    int32_t x, y;
    int part;
  } cases[] = {
      {false, 2, 16, WP_MIDDLE},  {false, 7, 16, WP_MIDDLE},    {false, 8, 16, WP_NONE},
      {false, 32, 16, WP_NONE},   {true, 36, 20, WP_START},      {true, 37, 16, WP_NONE},
      {true, 196, 12, WP_END},    {true, 84, 26, WP_BEND1},      {true, 148, 6, WP_BEND3},
      {true, 7, 6, WP_MIDDLE},
  };
  for (const Case& c : cases) {
    editor.edit.selectedElement = c.selected ? w : Record{};
    EXPECT_EQ(bool(hit(w, c.x, c.y)), c.part != WP_NONE) << c.x << "," << c.y;
    EXPECT_EQ(editor.edit.wirePartHit, c.part) << c.x << "," << c.y;
  }
  // The wire snap puts the point 4 units from the middle towards it.
  int32_t x = -3 + 30, y = 16 - 40;
  EXPECT_EQ(snap(w, x, y), 0);
  EXPECT_EQ(x, -3 + 2);
  EXPECT_EQ(y, 16 - 3);
}

TEST_F(HitSnapTest, ElementAtPointTakesTheFirstRecordAndSkipsThePendingOne) {
  Record first = build.node(100, 100);
  Record second = build.node(110, 100);
  build.node(500, 500);
  EXPECT_EQ(elementAtPoint(editor, 120, 116), first);
  editor.edit.pendingElement = first;
  EXPECT_EQ(elementAtPoint(editor, 120, 116), second);
  second.setStatus(0);
  EXPECT_FALSE(elementAtPoint(editor, 120, 116));
  editor.edit.pendingElement = {};
  first.setElementType(ET_INVALID);
  EXPECT_FALSE(elementAtPoint(editor, 120, 116));
}

TEST_F(HitSnapTest, ExtremeFieldsNeitherOverflowNorLoop) {
  Record n = build.node(0, 0, 255, test::Layout::GrowDown);
  n.setWidth(INT32_MIN);
  n.setHeight(0);
  n.setRingRadiusStep(INT32_MAX);
  n.setRingStepY(INT32_MIN);
  n.setCenterX(INT32_MAX);
  for (int hint : {0, 1, 300}) {
    editor.view.snap.snapRingHint = hint;
    int32_t x = INT32_MIN, y = INT32_MAX;
    snap(n, x, y);
    hit(n, x, y);
  }
  n.setLayoutFlags(0);
  n.setRingCount(0);
  int32_t x = INT32_MIN, y = INT32_MIN;
  snap(n, x, y);
  EXPECT_FALSE(hit(n, 0, 0));
}

}  // namespace
}  // namespace zuv
