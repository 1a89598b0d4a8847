// SPDX-License-Identifier: MIT
// Selection rectangles, "Duplicate" and "Move" as a user drives them: menu commands and
// pointer events replayed through the window's handlers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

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

// A rectangle whose button-up went elsewhere: the next press abandons it, and the arrow comes
// back with the idle mode.
TEST_F(GroupReplay, AbandonedRectangleRestoresTheArrow) {
  h.build.node(100, 100);
  ASSERT_TRUE(h.run("command " + std::to_string(IDM_SELECTION_RECTANGLE) + "\npress 50 50\npress 60 60\n"));
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_EQ(h.host().cursor, CursorShape::Arrow);
  ASSERT_TRUE(h.run("release 200 200\n"));
  EXPECT_EQ(editor.highlights.count(), 0u);
}

// The copies of "Duplicate" and a pending "Move" name records of the diagram they were made
// in: a diagram cut back or opened in its place must not have its records moved by them, nor
// have its first click ignored.
TEST_F(GroupReplay, ANewDiagramEndsTheGroupThatFollowedThePointer) {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("zuv-group-" + std::to_string(::getpid()) + ".zuv")).string();
  const std::string replacements[] = {
      "command " + std::to_string(IDM_DELETE_ENTIRE_DIAGRAM) + "\n",
      "file " + file + "\ncommand " + std::to_string(IDM_OPEN) + "\n",
  };
  for (const std::string& replace : replacements) {
    for (const uint16_t group : {IDM_DUPLICATE_SELECTED, IDM_MOVE_SELECTED}) {
      SCOPED_TRACE(replace + std::to_string(group));
      db.resetToStartup();
      h.build.node(100, 100);
      ASSERT_TRUE(test::writeDiagramFile(db, file));  // the smaller diagram that is opened
      h.build.node(300, 100);
      ASSERT_TRUE(h.run("press 116 116 shift\nrelease 116 116 shift\npress 316 116 shift\nrelease 316 116 shift\n"
                        "command " + std::to_string(group) + "\n"));
      uint32_t reach = 0;  // past the last record the group names
      for (const auto* list : {&editor.highlights.entries, &editor.highlights.duplicates})
        for (const Record& r : *list) reach = std::max(reach, r.index() + 1);
      editor.diagramChanged = false;  // no question before the open
      ASSERT_TRUE(h.run(replace));
      // Records where the copies were and at the links of the highlighted nodes.
      do h.build.node(500, 500);
      while (db.recordCount() < reach);
      auto positions = [&] {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (uint32_t i = 0; i < db.recordCount(); ++i) out.emplace_back(db.recordAt(i).x(), db.recordAt(i).y());
        return out;
      };
      const auto before = positions();
      ASSERT_TRUE(h.run("move 150 150\nmove 190 230\n"));
      EXPECT_EQ(positions(), before);
      ASSERT_TRUE(h.run("press 516 516\nrelease 516 516\n"));
      EXPECT_EQ(editor.edit.editMode, EM_SELECTED) << "the first click selects";
    }
  }
  std::filesystem::remove(file);
}

// A command that starts another pointer operation while the group still follows the pointer
// ends the group as a button-up would: the new element is placed with the next click, the
// rectangle is drawn with the next drag.
TEST_F(GroupReplay, AnotherOperationEndsTheGroupFirst) {
  for (const uint16_t group : {IDM_DUPLICATE_SELECTED, IDM_MOVE_SELECTED}) {
    SCOPED_TRACE(group);
    db.resetToStartup();
    Record a = h.build.node(100, 100), b = h.build.node(300, 100);
    ASSERT_TRUE(h.run("press 116 116 shift\nrelease 116 116 shift\ncommand " + std::to_string(group) +
                      "\nmove 116 116\nmove 126 116\n"));
    // A simple variable reuses a free record, so the block stays where it is.
    ASSERT_TRUE(h.run("command " + std::to_string(IDM_SIMPLE_VARIABLE) + "\nmove 316 116\npress 316 116\n"
                      "release 316 116\n"));
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
    EXPECT_FALSE(editor.edit.pendingElement);
    Record data;
    db.forEachInUse([&](Record r) {
      if (r.elementType() == ET_DATA) data = r;
    });
    ASSERT_TRUE(data);
    EXPECT_EQ(data.ownerLink(), b.link()) << "placed on the node under the click";
    ASSERT_TRUE(h.run("move 400 300\nmove 420 320\n"));
    EXPECT_EQ(std::pair(a.x(), b.x()), std::pair(group == IDM_MOVE_SELECTED ? 110 : 100, 300));

    ASSERT_TRUE(h.run("press 116 116 shift\nrelease 116 116 shift\ncommand " + std::to_string(group) +
                      "\nmove 116 116\nmove 126 116\n"));
    rectangle(280, 80, 350, 150);
    EXPECT_EQ(h.host().cursor, CursorShape::Arrow);
    EXPECT_TRUE(editor.highlights.contains(b));
    EXPECT_FALSE(editor.highlights.contains(a));
  }
}

// Choosing "Selection rectangle", "Duplicate" or "Move" while a new element still follows the
// pointer (no button went down for it) discards the new element, as a button-up would.
TEST_F(GroupReplay, ANewElementStillFollowingIsDiscarded) {
  for (const uint16_t command : {IDM_SELECTION_RECTANGLE, IDM_DUPLICATE_SELECTED, IDM_MOVE_SELECTED}) {
    SCOPED_TRACE(command);
    db.resetToStartup();
    h.build.node(100, 100);
    ASSERT_TRUE(h.run("press 116 116 shift\nrelease 116 116 shift\ncommand " + std::to_string(IDM_SIMPLE_VARIABLE) +
                      "\nmove 500 300\nmove 510 300\n"));
    const Record data = editor.edit.pendingElement;
    ASSERT_TRUE(data);
    ASSERT_TRUE(h.run("command " + std::to_string(command) + "\nmove 520 310\npress 520 310\nrelease 520 310\n"));
    EXPECT_FALSE(data.isInUse());
    EXPECT_FALSE(editor.edit.pendingElement);
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  }
}

TEST_F(GroupReplay, NothingHighlighted) {
  ASSERT_TRUE(h.run("command " + std::to_string(IDM_MOVE_SELECTED) + "\n"));
  EXPECT_NE(h.out.str().find("message [] You have got to highlight some elements before you can duplicate or move "
                             "them."),
            std::string::npos);
}

}  // namespace
}  // namespace zuv
