// Selection rectangles, "Duplicate" and "Move" as a user drives them: menu commands and
// pointer events replayed through the window's handlers.
#include <gtest/gtest.h>

#include <string>

#include "mouse_harness.h"
#include "shell/command_ids.h"
#include "session/editor.h"

namespace zuv {
namespace {

std::string at(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }

class GroupReplay : public ::testing::Test {
 protected:
  test::MouseHarness h;
  Editor& editor = h.editor();
  DiagramDatabase& db = editor.db;

  // "Selection rectangle" drawn from one corner to the other.
  void rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ASSERT_TRUE(h.run("command " + std::to_string(IDM_SELECTION_RECTANGLE) + "\npress " + at(x1, y1) + "\ndrag " +
                      at((x1 + x2) / 2, (y1 + y2) / 2) + "\ndrag " + at(x2, y2) + "\nrelease " + at(x2, y2) + "\n"));
  }
  Record owned(uint16_t type, Record owner, int32_t x, int32_t y) {
    const uint32_t ownerLink = owner.link();
    Record r = h.build.element(type, type == ET_DATA ? ROW_DATA : ROW_CONDITION, x, y, 16, 16);
    r.setOwnerLink(ownerLink);
    r.setRootLink(db.findRootOwner(db.resolveLink(ownerLink)).link());
    return r;
  }
  std::vector<uint32_t> highlighted() const {
    std::vector<uint32_t> out;
    for (const Record& r : editor.highlights.entries) out.push_back(r.index());
    return out;
  }
};

TEST_F(GroupReplay, RectangleInEitherDirectionAndTheBorder) {
  Record a = h.build.node(100, 100), b = h.build.node(200, 150);
  h.build.node(284, 100);  // reference point (300, 116): on the border
  for (int direction = 0; direction < 2; ++direction) {
    SCOPED_TRACE(direction);
    if (direction == 0)
      rectangle(50, 50, 300, 300);
    else
      rectangle(300, 300, 50, 50);
    EXPECT_EQ(highlighted(), (std::vector{a.index(), b.index()}));
    EXPECT_EQ(h.host().cursor, CursorShape::Arrow);
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
    ASSERT_TRUE(h.run("press 500 350\nrelease 500 350\n"));  // a click on empty space gives the list up
    EXPECT_EQ(editor.highlights.count(), 0u);
  }
}

// Each move paints the old outline over and draws the new one; the release paints the last
// one over before the repaint that shows the selection.
TEST_F(GroupReplay, OutlinesArePaintedOverAsTheyGo) {
  ASSERT_TRUE(h.run("command " + std::to_string(IDM_SELECTION_RECTANGLE) + "\npress 50 50\ndrag 80 90\n"));
  struct Paint {
    int pass, mode;
    int32_t x2, y2;
  };
  std::vector<Paint> paints;
  h.beforePaint = [&](int pass) {
    const SelectionRect& r = editor.edit.selectionRect;
    paints.push_back({pass, editor.edit.editMode, r.x2, r.y2});
  };
  ASSERT_TRUE(h.run("drag 120 100\nrelease 120 100\n"));
  ASSERT_EQ(paints.size(), 4u);
  EXPECT_EQ((std::tuple(paints[0].pass, paints[0].x2, paints[0].y2)), std::tuple(REDRAW_ERASE, 80, 90));
  EXPECT_EQ((std::tuple(paints[1].pass, paints[1].x2, paints[1].y2)), std::tuple(REDRAW_FULL, 120, 100));
  EXPECT_EQ((std::tuple(paints[2].pass, paints[2].mode, paints[2].x2)), std::tuple(REDRAW_ERASE, int(EM_RECT_DRAGGING), 120));
  EXPECT_EQ((std::tuple(paints[3].pass, paints[3].mode)), std::tuple(REDRAW_FULL, int(EM_IDLE)));
  EXPECT_EQ(std::pair(editor.edit.pointerX, editor.edit.pointerY), std::pair(120, 100));
}

TEST_F(GroupReplay, PressAndReleaseWithoutMovingSelectsNothing) {
  h.build.node(100, 100);
  ASSERT_TRUE(h.run("command " + std::to_string(IDM_SELECTION_RECTANGLE) + "\n"));
  EXPECT_EQ(h.host().cursor, CursorShape::CrossHair);
  ASSERT_TRUE(h.run("press 90 90\nrelease 90 90\n"));
  EXPECT_EQ(h.host().cursor, CursorShape::Arrow);
  EXPECT_EQ(editor.highlights.count(), 0u);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
}

TEST_F(GroupReplay, DuplicateOfANodeWithItsDataAndCondition) {
  Record n = h.build.node(100, 100);
  Record data = owned(ET_DATA, n, 140, 100), cond = owned(ET_CONDITION, n, 100, 140);
  const uint32_t count = db.recordCount();
  rectangle(90, 90, 170, 170);
  ASSERT_EQ(editor.highlights.count(), 3u);
  ASSERT_TRUE(h.run("command " + std::to_string(IDM_DUPLICATE_SELECTED) + "\n"));
  ASSERT_EQ(db.recordCount(), count + 3);
  // The first move only sets where the pointer is; the copies follow from there.
  ASSERT_TRUE(h.run("move 400 300\nmove 410 305\nmove 430 315\nrelease 430 315\nmove 500 350\n"));
  Record cn = db.recordAt(count), cd = db.recordAt(count + 1), cc = db.recordAt(count + 2);
  EXPECT_EQ(std::pair(cn.x(), cn.y()), std::pair(n.x() + 30, n.y() + 15));
  EXPECT_EQ(std::pair(cd.x(), cc.y()), std::pair(data.x() + 30, cond.y() + 15));
  EXPECT_EQ(cd.ownerLink(), cn.link());
  EXPECT_EQ(cc.ownerLink(), cn.link());
  EXPECT_EQ(std::pair(n.x(), n.y()), std::pair(100, 100));
  EXPECT_EQ(editor.highlights.count(), 0u);
  EXPECT_TRUE(editor.diagramChanged);
}

TEST_F(GroupReplay, DuplicateOfWhatCannotGoAlone) {
  Record master = h.build.node(100, 100);
  Record data = owned(ET_DATA, master, 140, 100);
  Record clone = h.build.clone(master, 300, 100);
  const uint32_t count = db.recordCount();
  ASSERT_TRUE(h.run("press " + at(data.centerX(), data.centerY()) + " shift\nrelease " +
                    at(data.centerX(), data.centerY()) + " shift\npress 316 116 shift\nrelease 316 116 shift\n"));
  ASSERT_EQ(highlighted(), (std::vector{data.index(), clone.index()}));
  ASSERT_TRUE(h.run("command " + std::to_string(IDM_DUPLICATE_SELECTED) + "\nrelease 316 116\n"));
  ASSERT_EQ(db.recordCount(), count + 2) << "both copies appended";
  EXPECT_FALSE(db.recordAt(count).isInUse()) << "data without its owner is freed";
  Record copy = db.recordAt(count + 1);
  EXPECT_TRUE(copy.isInUse());
  EXPECT_EQ(copy.ownerLink(), master.link()) << "a second clone of the same master";
  EXPECT_EQ(copy.rootLink(), master.link());
}

TEST_F(GroupReplay, DuplicateOfJoinedNodesCopiesTheWireOnlyWhenHighlighted) {
  for (bool withWire : {false, true}) {
    SCOPED_TRACE(withWire);
    db.resetToStartup();
    Record a = h.build.node(100, 100), b = h.build.node(300, 100);
    Record w = h.build.wire(ET_SYNC_WIRE, a, 1, 132, 116, b, 1, 300, 116);
    w.setCenterY(200);  // its middle below the nodes
    const uint32_t count = db.recordCount();
    std::string clicks = "press 116 116 shift\nrelease 116 116 shift\npress 316 116 shift\nrelease 316 116 shift\n";
    if (withWire) clicks += "press " + at(w.centerX(), 200) + " shift\nrelease " + at(w.centerX(), 200) + " shift\n";
    ASSERT_TRUE(h.run(clicks + "command " + std::to_string(IDM_DUPLICATE_SELECTED) + "\nrelease 0 0\n"));
    uint32_t wires = 0;
    db.forEachInUse([&](Record r) { wires += r.isWire(); });
    EXPECT_EQ(wires, withWire ? 2u : 1u);
    if (withWire) {
      Record copy = db.recordAt(count + 2);
      EXPECT_EQ(copy.ownerLink(), db.recordAt(count).link());
      EXPECT_EQ(copy.targetLink(), db.recordAt(count + 1).link());
    }
  }
}

TEST_F(GroupReplay, MoveStretchesAWireWhoseOtherEndStays) {
  Record a = h.build.node(100, 100), b = h.build.node(300, 100);
  Record w = h.build.wire(ET_SYNC_WIRE, a, 1, 132, 116, b, 1, 300, 116);
  const int32_t endY = w.height(), bend3Y = w.wirePoint3Y(), bend1Y = w.wirePoint1Y();
  ASSERT_TRUE(h.run("press 116 116 shift\nrelease 116 116 shift\ncommand " + std::to_string(IDM_MOVE_SELECTED) +
                    "\nmove 116 116\nmove 116 166\n"));
  EXPECT_EQ(std::pair(a.x(), a.y()), std::pair(100, 150));
  EXPECT_EQ(w.wirePoint1Y(), bend1Y + 50) << "the start and the first bend follow";
  EXPECT_EQ(w.height(), endY);
  EXPECT_EQ(w.wirePoint3Y(), bend3Y);
  ASSERT_TRUE(h.run("press 116 166\nmove 116 200\n"));
  EXPECT_EQ(a.y(), 184) << "a press is ignored while the group moves";
  ASSERT_TRUE(h.run("release 116 200\nmove 116 250\n"));
  EXPECT_EQ(a.y(), 184) << "the release ends the move";
  EXPECT_EQ(editor.highlights.count(), 0u);
  EXPECT_TRUE(editor.highlights.clearHighlightsOnPaint);
}

TEST_F(GroupReplay, NothingHighlighted) {
  ASSERT_TRUE(h.run("command " + std::to_string(IDM_MOVE_SELECTED) + "\n"));
  EXPECT_NE(h.out.str().find("message [] You have got to highlight some elements before you can duplicate or move "
                             "them."),
            std::string::npos);
}

}  // namespace
}  // namespace zuv
