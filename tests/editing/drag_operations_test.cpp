// SPDX-License-Identifier: MIT
// The drag operations, moveOwnedElements and positionNewElement, called directly on a
// diagram built in memory (no painting: the ends stay where the operations put them).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "database/element_handlers.h"
#include "support/diagram_builder.h"
#include "editing/drag_operations.h"
#include "editing/mouse_editor.h"
#include "editing/repaint_requests.h"
#include "session/editor.h"
#include "support/fake_host.h"

namespace zuv {
namespace {

// Puts the editor's edit state into a drag or placement, feeds it pointer positions and checks the
// coordinates the operations leave in the records. Most tests build elements, call startDrag or
// set the mode themselves, then call step, which stores the pointer before running onDragStep;
// others call moveOwnedElements, positionNewElement or scheduleDrawNearby directly. The redraw
// list is shared state as well: it shows which elements an operation wants painted again.
struct Pos {
  int32_t x, y;
  bool operator==(const Pos&) const = default;
};
Pos topLeft(Record r) { return {r.x(), r.y()}; }
Pos centre(Record r) { return {r.centerX(), r.centerY()}; }
// A wire keeps its destination end in the width and height fields; for other elements the same
// fields are the size.
Pos wireEnd(Record r) { return {r.width(), r.height()}; }

class DragTest : public ::testing::Test {
 protected:
  // The builder stays bound to editor.db when the block is replaced, so tests can load the
  // template again for each case and go on using the same builder.
  DragTest() : editor(host), build(editor.db) { editor.db.replaceBlock(DiagramDatabase::templateImage()); }
  // A drag step of the pending element with the pointer at (x, y).
  void step(int32_t x, int32_t y) {
    editor.edit.pointerX = x;
    editor.edit.pointerY = y;
    mouse::onDragStep(editor);
  }
  // The grab offset is the pointer minus the element's reference point: a pointer at (140, 124)
  // with offset (4, -2) puts the reference point at (136, 126).
  void startDrag(Record r, int part = WP_NONE, int32_t grabX = 0, int32_t grabY = 0) {
    editor.edit.editMode = EM_DRAGGING;
    editor.edit.pendingElement = r;
    editor.edit.wirePartHit = part;
    editor.edit.grabOffsetX = grabX;
    editor.edit.grabOffsetY = grabY;
  }
  // Members are initialized in this order, and it matters: the editor takes the host, and the
  // builder takes the editor's database.
  test::FakeHost host;
  Editor editor;
  test::DiagramBuilder build;
};

// A node owning a condition (which owns a comment), a data element and a clone, with a wire
// out to another node and a wire in from it.
struct Family {
  Record node, condition, comment, data, clone, other, wireOut, wireIn;
};

Family buildFamily(test::DiagramBuilder& b) {
  Family f;
  f.node = b.node(100, 100);
  f.other = b.node(300, 100);
  f.condition = b.element(ET_CONDITION, ROW_CONDITION, 140, 100, 10, 10);
  f.condition.setOwnerLink(f.node.link());
  // Owned by the condition, not the node, so it moves only if the move descends through more than
  // one level.
  f.comment = b.element(ET_COMMENT, ROW_COMMENT, 160, 90, 10, 10);
  f.comment.setOwnerLink(f.condition.link());
  f.data = b.element(ET_DATA, ROW_DATA, 100, 150, 20, 12);
  f.data.setOwnerLink(f.node.link());
  f.clone = b.clone(f.node, 100, 200);
  f.wireOut = b.wire(ET_SYNC_WIRE, f.node, 1, 132, 116, f.other, 1, 300, 116);
  f.wireIn = b.wire(ET_SYNC_WIRE, f.other, 1, 316, 132, f.node, 1, 116, 132);
  return f;
}

TEST_F(DragTest, DraggedNodeCarriesItsSubtreeAndTheWireEndsOnIt) {
  for (const bool ctrl : {false, true}) {
    SCOPED_TRACE(ctrl ? "ctrl" : "no ctrl");
    // A fresh diagram for each pass, so both start from the same coordinates.
    editor.db.replaceBlock(DiagramDatabase::templateImage());
    const Family f = buildFamily(build);
    const Pos wireOutEnd = wireEnd(f.wireOut), wireInStart = topLeft(f.wireIn);
    const Pos wireInBend = {f.wireIn.centerX(), f.wireIn.centerY()};
    host.ctrl = ctrl;
    startDrag(f.node, WP_NONE, 4, -2);
    step(116 + 20 + 4, 116 + 10 - 2);  // reference point to (136, 126)
    EXPECT_EQ(centre(f.node), (Pos{136, 126}));
    EXPECT_EQ(topLeft(f.node), (Pos{120, 110}));
    // The node's centre goes from (116, 116) to (136, 126), a move of (20, 10). With Ctrl held,
    // the owned elements stay where they are.
    const int dx = ctrl ? 0 : 20, dy = ctrl ? 0 : 10;
    EXPECT_EQ(topLeft(f.condition), (Pos{140 + dx, 100 + dy}));
    EXPECT_EQ(centre(f.condition), (Pos{145 + dx, 105 + dy}));
    EXPECT_EQ(topLeft(f.comment), (Pos{160 + dx, 90 + dy})) << "the condition's own subtree follows it";
    EXPECT_EQ(topLeft(f.data), (Pos{100 + dx, 150 + dy}));
    EXPECT_EQ(topLeft(f.clone), (Pos{100 + dx, 200 + dy}));
    // Wire ends on the node follow even with Ctrl; their other ends and bends stay.
    EXPECT_EQ(topLeft(f.wireOut), (Pos{152, 126}));
    EXPECT_EQ(wireEnd(f.wireOut), wireOutEnd);
    EXPECT_EQ(wireEnd(f.wireIn), (Pos{136, 142}));
    EXPECT_EQ(topLeft(f.wireIn), wireInStart);
    EXPECT_EQ((Pos{f.wireIn.centerX(), f.wireIn.centerY()}), wireInBend);
    // Everything that moved or stayed behind is drawn again.
    for (Record r : {f.node, f.condition, f.data, f.clone, f.wireOut, f.wireIn}) {
      const auto listed = editor.redraw.drawList.entries();
      EXPECT_NE(std::find(listed.begin(), listed.end(), r), listed.end()) << r.index();
    }
    // Entries left from the first pass would let the redraw check of the second succeed without
    // any new request.
    editor.redraw.drawList.clear();
  }
}

TEST_F(DragTest, OwnerCyclesOfADamagedFileEnd) {
  Record a = build.node(100, 100), b = build.node(200, 100);
  a.setOwnerLink(b.link());
  b.setOwnerLink(a.link());
  // The walk from a reaches b, whose own child is a again. It has to stop there, with b moved
  // exactly once.
  moveOwnedElements(editor, a, 5, 5);
  EXPECT_EQ(topLeft(b), (Pos{205, 105}));
  EXPECT_EQ(topLeft(a), (Pos{100, 100})) << "the dragged element itself is not moved again";
}

// Only a wire has a destination end: a damaged file's target link on anything else neither
// resizes the element nor drags it along.
TEST_F(DragTest, ATargetLinkOnAnElementThatIsNoWireMovesNothing) {
  Record node = build.node(100, 100);
  Record comment = build.element(ET_COMMENT, ROW_COMMENT, 300, 300, 10, 10);
  comment.setTargetLink(node.link());
  moveOwnedElements(editor, node, 5, 5);
  EXPECT_EQ(topLeft(comment), (Pos{300, 300}));
  // Taken for a wire's destination end, these fields would have moved by (5, 5) and become 15 by
  // 15.
  EXPECT_EQ(wireEnd(comment), (Pos{10, 10})) << "its size";
}

TEST_F(DragTest, NewElementsArePositionedAndDraggedOutFromThePointer) {
  Record node = build.node(0, 0);
  // The top-left corner goes to the given point, and the centre follows 16 further on, half the
  // node's size of 32.
  positionNewElement(node, 50, 60);
  EXPECT_EQ(topLeft(node), (Pos{50, 60}));
  EXPECT_EQ(centre(node), (Pos{66, 76}));
  Record wire = build.wire(ET_SYNC_WIRE, {}, 0, 0, 0, {}, 0, 0, 0);
  wire.setOwnerLink(0);
  wire.setTargetLink(0);
  // The start goes to the given point, the end 20 units beyond it on both axes and the middle bend
  // halfway, so a new wire has a visible length.
  positionNewElement(wire, 50, 60);
  EXPECT_EQ(wireEnd(wire), (Pos{70, 80}));
  EXPECT_EQ(centre(wire), (Pos{60, 70}));

  editor.edit.editMode = EM_NEW_PLACING;
  editor.edit.pendingElement = node;
  // While being placed, a node is held by its centre rather than its corner: -7 - 16 = -23 and 9 -
  // 16 = -7.
  step(-7, 9);
  EXPECT_EQ(centre(node), (Pos{-7, 9}));
  EXPECT_EQ(topLeft(node), (Pos{-23, -7}));
  editor.edit.pendingElement = wire;
  step(-7, 9);  // the middle bend halves the difference by an arithmetic shift
  EXPECT_EQ(wireEnd(wire), (Pos{-7, 9}));
  // The shift rounds down: -57 becomes -29 and -51 becomes -26, giving (21, 34). Division would
  // round towards zero and give (22, 35).
  EXPECT_EQ(centre(wire), (Pos{50 + ((-57) >> 1), 60 + ((-51) >> 1)}));
  EXPECT_EQ(topLeft(wire), (Pos{50, 60}));
}

TEST_F(DragTest, EachPartOfADraggedWireGoesToThePointer) {
  struct Case {
    int part;
    Pos start, bend1, middle, bend3, end;
  };
  // Wire from (100, 100) to (200, 100): bends at 125, 150 and 175.
  const Case cases[] = {
      {WP_MIDDLE, {100, 100}, {135, 120}, {160, 120}, {185, 120}, {200, 100}},
      {WP_BEND1, {100, 100}, {160, 120}, {150, 100}, {175, 100}, {200, 100}},
      {WP_BEND3, {100, 100}, {125, 100}, {150, 100}, {160, 120}, {200, 100}},
      {WP_START, {160, 120}, {125, 100}, {150, 100}, {175, 100}, {200, 100}},
      {WP_END, {100, 100}, {125, 100}, {150, 100}, {175, 100}, {160, 120}},
  };
  // Only the middle bend takes others along: it moves by (10, 20), and so do both outer bends,
  // while the ends stay. Any other part moves alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    editor.db.replaceBlock(DiagramDatabase::templateImage());
    Record a = build.node(70, 84), b = build.node(200, 84);
    Record w = build.wire(ET_SYNC_WIRE, a, 2, 100, 100, b, 2, 200, 100);
    startDrag(w, c.part);
    step(160, 120);
    EXPECT_EQ(topLeft(w), c.start);
    EXPECT_EQ((Pos{w.wirePoint1X(), w.wirePoint1Y()}), c.bend1);
    EXPECT_EQ(centre(w), c.middle);
    EXPECT_EQ((Pos{w.wirePoint3X(), w.wirePoint3Y()}), c.bend3);
    EXPECT_EQ(wireEnd(w), c.end);
  }
}

TEST_F(DragTest, AnEndAtRingOneOfAMasterWithClonesCreepsOneUnitPerStep) {
  Record master = build.node(70, 84), other = build.node(300, 84);
  build.clone(master, 70, 300);
  master = editor.db.recordAt(0);
  master.setChildNodeCount(1);
  Record w = build.wire(ET_SYNC_WIRE, master, 1, 102, 100, other, 1, 300, 100);
  startDrag(w, WP_START);
  // The start goes from 102 to 101 and then to 100, although the pointer is at 50 from the first
  // step on.
  step(50, 100);
  step(50, 100);
  EXPECT_EQ(topLeft(w), (Pos{100, 100}));
  // A clone's end, or ring 2, goes straight to the pointer.
  w.setRingNumber(2);
  step(50, 90);
  EXPECT_EQ(topLeft(w), (Pos{50, 90}));
}

TEST_F(DragTest, StepsOutsideADragChangeNothing) {
  Record node = build.node(100, 100);
  editor.edit.pendingElement = node;
  // An element is pending in all three modes, so the mode alone must keep the step from moving it
  // or asking for a redraw.
  for (int mode : {EM_IDLE, EM_SELECTED, EM_NEW_FOLLOWING}) {
    editor.edit.editMode = mode;
    step(500, 500);
    EXPECT_EQ(topLeft(node), (Pos{100, 100}));
  }
  EXPECT_TRUE(editor.redraw.drawList.empty());
}

// The neighbours a drag step redraws: reference points less than 100 from the pointer on
// both axes, and wires with an end less than 40 from it on both axes.
TEST_F(DragTest, DrawNearbyTakesReferencePointsWithin100AndWireEndsWithin40) {
  struct Case {
    const char* what;
    bool wire;
    Pos centre, start, end;
    bool drawn;
  };
  // Points a row is not testing are put out of reach here, so each result depends on one point
  // only.
  const Pos far{5000, 5000};
  const Case cases[] = {
      {"centre 99 right", false, {1099, 1000}, far, far, true},
      {"centre 100 right", false, {1100, 1000}, far, far, false},
      {"centre 99 up and left", false, {901, 901}, far, far, true},
      {"centre 100 down", false, {1000, 1100}, far, far, false},
      {"centre 99 across, 100 down", false, {1099, 1100}, far, far, false},
      {"wire start 39 off", true, far, {1039, 961}, far, true},
      {"wire end 39 off", true, far, far, {961, 1039}, true},
      {"wire start 40 off", true, far, {1040, 1000}, far, false},
      {"wire end 40 down", true, far, far, {1000, 960}, false},
      {"wire middle 99 off", true, {1099, 901}, far, far, true},
  };
  const Record node = build.node(far.x, far.y);
  std::vector<Record> records;
  for (const Case& c : cases) {
    Record r = c.wire ? build.wire(ET_SYNC_WIRE, node, 1, c.start.x, c.start.y, node, 1, c.end.x, c.end.y)
                      : build.element(ET_COMMENT, ROW_COMMENT, 0, 0, 10, 10);
    // The reference point is set after building, replacing whatever position the builder chose.
    r.setCenterX(c.centre.x);
    r.setCenterY(c.centre.y);
    records.push_back(r);
  }
  // With the pointer at (1000, 1000), 1099 is 99 away and inside the limit, while 1100 is exactly
  // 100 away and outside it.
  editor.edit.pointerX = editor.edit.pointerY = 1000;
  scheduleDrawNearby(editor);
  for (size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    const auto listed = editor.redraw.drawList.entries();
    EXPECT_EQ(std::find(listed.begin(), listed.end(), records[i]) != listed.end(), cases[i].drawn);
  }
}

TEST_F(DragTest, FollowPointerCarriesPositionsFarFromTheOrigin) {
  // Each coordinate needs its full 32 bits and its sign: 40000 does not fit in a signed 16-bit
  // half, as mouse messages usually pack positions.
  for (const Pos p : {Pos{40000, -40000}, Pos{-2147483647, 2147483647}, Pos{0, -1}}) {
    uintptr_t w;
    intptr_t l;
    mouse::packPointer(p.x, p.y, w, l);
    Pos back{};
    mouse::unpackPointer(w, l, back.x, back.y);
    EXPECT_EQ(back, p);
  }
}

}  // namespace
}  // namespace zuv
