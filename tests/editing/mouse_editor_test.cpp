// SPDX-License-Identifier: MIT
// The mouse state machine driven by replayed pointer events through the window's handlers,
// with the posted messages and paints served in order as the message loop would.
#include <gtest/gtest.h>

#include <algorithm>

#include "mouse_harness.h"
#include "session/editor.h"
#include "session/view_state.h"

namespace zuv {
namespace {

// Feeds scripted presses, drags, releases, menu commands and keys to the editor, then compares the
// edit mode, the selected, pressed and pending elements and the record positions with fixed
// values. Tests put elements into the harness's database, where node(100, 100) is centred at (116,
// 116), and pass event lines to h.run. The mouse state lives in editor.edit and carries over from
// one h.run to the next, so later scripts in a test depend on earlier ones. Where the order of
// painting matters, a test reads h.passes or hooks h.beforePaint, which runs while the redraw
// lists are still filled.
struct Pos {
  int32_t x, y;
  bool operator==(const Pos&) const = default;
};
// Reads the centre stored in the record. It is a field of its own beside x and y, so a move has to
// update both.
Pos centre(Record r) { return {r.centerX(), r.centerY()}; }

class MouseEditorTest : public ::testing::Test {
 protected:
  // Must stay the first member: the two references below are bound to objects inside it.
  test::MouseHarness h;
  Editor& editor = h.editor();
  EditorState& ed = editor.edit;
};

TEST_F(MouseEditorTest, PressAndReleaseSelectsAndTheFirstMoveTurnsThePressIntoADrag) {
  struct Case {
    const char* script;
    int mode;
    bool selected;
    Pos centre;
  };
  // In the third case the node keeps the offset it had at the press, (116 - 110, 116 - 112) = (6,
  // 4), and not the one at the first drag. The last drag to (140, 150) therefore gives (146, 154).
  const Case cases[] = {
      {"press 116 116\nrelease 116 116\n", EM_SELECTED, true, {116, 116}},
      // The first move only starts the drag; the second moves the node by the pointer.
      {"press 116 116\ndrag 120 116\nrelease 120 116\n", EM_IDLE, false, {116, 116}},
      {"press 110 112\ndrag 111 112\ndrag 140 150\nrelease 140 150\n", EM_IDLE, false, {146, 154}},
      // A second click on the selected element deselects it.
      {"press 116 116\nrelease 116 116\npress 116 116\nrelease 116 116\n", EM_IDLE, false, {116, 116}},
      {"press 400 300\nrelease 400 300\n", EM_IDLE, false, {116, 116}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Starts each case with a single node. One left by the case before would lie under the same
    // point and be picked instead.
    editor.db.resetToStartup();
    Record node = h.build.node(100, 100);
    ASSERT_TRUE(h.run(c.script)) << h.out.str();
    EXPECT_EQ(ed.editMode, c.mode);
    EXPECT_EQ(bool(ed.selectedElement), c.selected);
    EXPECT_EQ(centre(node), c.centre);
    // The pending element belongs to a drag or placement and the pressed one to a button that is
    // down, so neither may outlive the release.
    EXPECT_FALSE(ed.pendingElement);
    EXPECT_FALSE(ed.pressedElement);
  }
}

TEST_F(MouseEditorTest, WhereElementsOverlapTheLowerRecordIsPickedAndDragged) {
  // The nodes are 32 wide and span x 100 to 132 and 110 to 142, so the press at x = 122 hits both.
  Record first = h.build.node(100, 100), second = h.build.node(110, 100);
  // The drag to the pressed point only starts the move. The next one shifts the first node by 142
  // - 122 = 20, from 116 to 136, while the second stays at 126.
  ASSERT_TRUE(h.run("press 122 116\ndrag 122 116\ndrag 142 116\nrelease 142 116\n"));
  EXPECT_EQ(centre(first), (Pos{136, 116}));
  EXPECT_EQ(centre(second), (Pos{126, 116}));
  // Freed records and the element being dragged are passed over.
  first.setStatus(0);
  ASSERT_TRUE(h.run("press 127 116\ndrag 127 116\ndrag 137 116\nrelease 137 116\n"));
  EXPECT_EQ(centre(second), (Pos{136, 116}));
}

TEST_F(MouseEditorTest, EveryDragStepIsErasedBeforeTheElementMovesAndDrawnAfter) {
  Record node = h.build.node(100, 100);
  Record condition = h.build.element(ET_CONDITION, ROW_CONDITION, 140, 100, 10, 10);
  // The owner link is what makes the condition hang on the node and travel with it.
  condition.setOwnerLink(node.link());
  // The drag is started before the hook is set, so the paints of the start are not among those
  // recorded below.
  ASSERT_TRUE(h.run("press 116 116\ndrag 116 116\n"));
  struct Seen {
    int pass;
    Pos node;
    bool conditionListed;
  };
  std::vector<Seen> seen;
  // Runs just before each paint. The lists must be read here because the paint empties them, as
  // the checks after the drag show.
  h.beforePaint = [&](int pass) {
    const auto erase = editor.redraw.eraseList.entries();
    const auto draw = editor.redraw.drawList.entries();
    const auto& list = pass == REDRAW_ERASE ? erase : draw;
    seen.push_back({pass, centre(node), std::find(list.begin(), list.end(), condition) != list.end()});
  };
  ASSERT_TRUE(h.run("drag 126 121\n"));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].pass, REDRAW_ERASE);
  EXPECT_EQ(seen[0].node, (Pos{116, 116}));
  EXPECT_TRUE(seen[0].conditionListed) << "what hangs on the node is erased with it";
  EXPECT_EQ(seen[1].pass, REDRAW_DRAW);
  EXPECT_EQ(seen[1].node, (Pos{126, 121}));
  EXPECT_TRUE(seen[1].conditionListed);
  // The condition moves by the same (10, 5) as its node: its 10 x 10 box at (140, 100) has its
  // centre at (145, 105), which becomes (155, 110).
  EXPECT_EQ(centre(condition), (Pos{155, 110}));
  EXPECT_TRUE(editor.redraw.eraseList.empty());
  EXPECT_TRUE(editor.redraw.drawList.empty());
  // The release repaints everything.
  h.beforePaint = nullptr;
  h.passes.clear();
  ASSERT_TRUE(h.run("release 126 121\n"));
  EXPECT_EQ(h.passes, std::vector<int>{REDRAW_FULL});
}

TEST_F(MouseEditorTest, ShiftClickHighlightsAndAClickOnEmptySpaceGivesTheListUp) {
  Record a = h.build.node(100, 100), b = h.build.node(200, 100);
  // Shift counts at the release: the node at 216 is pressed without Shift and released with it,
  // and is highlighted all the same.
  ASSERT_TRUE(h.run("press 116 116 shift\nrelease 116 116 shift\npress 216 116\nrelease 216 116 shift\n"
                    "press 116 116\nrelease 116 116 shift\n"));
  EXPECT_EQ(editor.highlights.entries, (std::vector<Record>{a, b})) << "a second Shift-click adds nothing";
  EXPECT_TRUE(a.isHighlighted());
  EXPECT_TRUE(b.isHighlighted());
  EXPECT_EQ(ed.editMode, EM_IDLE);
  EXPECT_FALSE(ed.selectedElement);
  EXPECT_FALSE(editor.highlights.clearHighlightsOnPaint);

  h.passes.clear();
  ASSERT_TRUE(h.run("press 400 300\nrelease 400 300\n"));
  EXPECT_TRUE(editor.highlights.entries.empty());
  // The flag is still set after the paint that served it. Only the list and the marks on the nodes
  // are gone.
  EXPECT_TRUE(editor.highlights.clearHighlightsOnPaint);
  EXPECT_EQ(h.passes, std::vector<int>{REDRAW_FULL});
  EXPECT_FALSE(a.isHighlighted()) << "the full repaint clears the marks it draws";
}

TEST_F(MouseEditorTest, ANewElementFollowsThePointerIsDraggedOutAndCanBeTakenBack) {
  ASSERT_TRUE(h.run("command 102\nmove 200 150\n"));
  Record node = ed.pendingElement;
  ASSERT_TRUE(node);
  EXPECT_EQ(ed.editMode, EM_NEW_FOLLOWING);
  EXPECT_EQ(node.x(), 200);
  EXPECT_EQ(node.y(), 150);
  ASSERT_TRUE(h.run("press 200 150\ndrag 230 170\nrelease 230 170\n"));
  EXPECT_EQ(ed.editMode, EM_IDLE);
  EXPECT_EQ(centre(node), (Pos{230, 170}));
  EXPECT_EQ(ed.lastPlacedElement, node);
  ASSERT_TRUE(h.run("key Delete ctrl\n"));
  EXPECT_FALSE(node.isInUse());
  EXPECT_FALSE(ed.lastPlacedElement);

  // Two clones placed on a master, the second selected and deleted: Ctrl+Delete then finds
  // it gone and changes no byte (the master still counts the first clone).
  Record master = h.build.node(400, 100);
  ASSERT_TRUE(h.run("command 102\nmove 416 116\npress 416 116\ndrag 480 200\nrelease 480 200\n"
                    "command 102\nmove 416 116\npress 416 116\ndrag 560 300\nrelease 560 300\n"));
  Record clone = ed.lastPlacedElement;
  ASSERT_TRUE(clone);
  ASSERT_EQ(master.childNodeCount(), 2);
  ASSERT_TRUE(h.run("press " + std::to_string(clone.centerX()) + " " + std::to_string(clone.centerY()) +
                    "\nrelease " + std::to_string(clone.centerX()) + " " + std::to_string(clone.centerY()) +
                    "\nkey Delete\n"));
  ASSERT_FALSE(clone.isInUse());
  EXPECT_EQ(master.childNodeCount(), 1);
  const std::vector<uint8_t> deleted = editor.db.block();
  ASSERT_TRUE(h.run("key Delete ctrl\n"));
  EXPECT_EQ(editor.db.block(), deleted);

  // Far from the origin the follow-the-pointer message keeps the whole position.
  ASSERT_TRUE(h.run("command 102\nmove 40000 -35000\n"));
  EXPECT_EQ(ed.pendingElement.x(), 40000);
  EXPECT_EQ(ed.pendingElement.y(), -35000);
}

TEST_F(MouseEditorTest, ReleasingWhileANewElementFollowsThePointerDiscardsIt) {
  ASSERT_TRUE(h.run("command 166\nmove 200 150\n"));
  Record comment = ed.pendingElement;
  ASSERT_TRUE(comment);
  // Drops the paints made while the comment followed the pointer, so that front() below is the
  // first paint of the release.
  h.passes.clear();
  ASSERT_TRUE(h.run("release 200 150\n"));
  EXPECT_FALSE(comment.isInUse());
  EXPECT_FALSE(ed.pendingElement);
  EXPECT_EQ(ed.editMode, EM_IDLE);
  EXPECT_EQ(h.passes.front(), REDRAW_ERASE) << "its picture is painted over before the record is freed";
}

// The release paints the element over where it was dropped (which wipes parts of its new
// owner and neighbours); once the placement has ended the window is repainted in full.
TEST_F(MouseEditorTest, AnElementReleasedOnAnotherEndsWithAFullRepaint) {
  Record node = h.build.node(100, 100);
  h.build.node(150, 100);
  ASSERT_TRUE(h.run("command 166\nmove 116 116\npress 116 116\ndrag 120 118\n"));
  Record comment = ed.pendingElement;
  ASSERT_TRUE(comment);
  h.passes.clear();
  ASSERT_TRUE(h.run("release 120 118\n"));
  EXPECT_EQ(comment.ownerLink(), node.link());
  ASSERT_FALSE(h.passes.empty());
  EXPECT_EQ(h.passes.front(), REDRAW_ERASE);
  EXPECT_EQ(h.passes.back(), REDRAW_FULL);
}

TEST_F(MouseEditorTest, RightButtonOpensTheElementsDialogOnlyWhenIdle) {
  Record node = h.build.node(100, 100);
  h.build.element(ET_COMMENT, ROW_COMMENT, 300, 100, 20, 20);
  // The handler below captures nothing, so it reports through statics. They outlive a single run
  // of the test, hence the reset of the counter.
  static Record seenElement;
  static ElementDialog seenKind;
  static int opened;
  opened = 0;
  editor.openElementDialog = [](Editor& e, ElementDialog kind) {
    seenElement = e.edit.dialogElement;
    seenKind = kind;
    ++opened;
    // The result tells the editor whether the dialog exists. False for anything but a node leads
    // to the "not built yet" line for the comment.
    return kind == ElementDialog::Node;
  };
  ASSERT_TRUE(h.run("rpress 116 116\n"));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(seenElement, node);
  EXPECT_EQ(seenKind, ElementDialog::Node);
  // The element is set for the handler to read and is cleared again once the handler has returned.
  EXPECT_FALSE(ed.dialogElement);
  EXPECT_EQ(h.out.str(), "");

  // A dialog that is not built yet says so in the replay.
  ASSERT_TRUE(h.run("rpress 310 110\n"));
  EXPECT_EQ(seenKind, ElementDialog::Comment);
  EXPECT_EQ(h.out.str(), "dialog \"Comment wire\" is not built yet\n");
  // Without a handler the editor prints the same kind of line as with one that returns false.
  editor.openElementDialog = nullptr;
  h.out.str("");
  ASSERT_TRUE(h.run("rpress 116 116\n"));
  EXPECT_EQ(h.out.str(), "dialog \"Node configuration\" is not built yet\n");

  // With the preference bit 0x01 a text goes to the external editor: no dialog, a full
  // repaint without erase.
  editor.openElementDialog = [](Editor&, ElementDialog) { return ++opened, true; };
  editor.db.setScrollPrefs(0x01);
  opened = 0;
  h.host().erasePending = false;
  h.passes.clear();
  ASSERT_TRUE(h.run("rpress 310 110\n"));
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(h.passes, std::vector<int>{REDRAW_FULL});
  ASSERT_TRUE(h.run("rpress 116 116\n"));
  EXPECT_EQ(opened, 1) << "a node still opens its dialog";

  // During a placement or a drag the right button only forgets the last placed element.
  ASSERT_TRUE(h.run("command 102\nmove 200 250\npress 200 250\nrpress 116 116\n"));
  EXPECT_EQ(opened, 1);
  // The press of the placement had already recorded the new node as the last placed one. The right
  // button clears that and leaves the placement itself running.
  EXPECT_FALSE(ed.lastPlacedElement);
  EXPECT_EQ(ed.editMode, EM_NEW_PLACING);
  ASSERT_TRUE(h.run("release 200 250\npress 116 116\ndrag 116 116\nrpress 116 116\nrelease 116 116\n"));
  EXPECT_EQ(opened, 1);

  // On empty space the next paint clears the marks; the list keeps its entries.
  node.setMarkFlags(0x80);
  editor.highlights.add(node);
  ASSERT_TRUE(h.run("rpress 500 350\n"));
  // List and marks are separate state. Unlike a left click on empty space, the right button leaves
  // the list filled while the repaint takes the mark off the node.
  EXPECT_EQ(editor.highlights.count(), 1u);
  EXPECT_FALSE(node.isHighlighted());
}

TEST_F(MouseEditorTest, ASelectedWiresBendIsPickedUpAndItsMiddleCarriesTheCurve) {
  Record a = h.build.node(100, 100), b = h.build.node(300, 100);
  Record w = h.build.wire(ET_SYNC_WIRE, a, 1, 132, 116, b, 1, 300, 116);
  const Pos middle = centre(w);
  ASSERT_TRUE(h.run("press " + std::to_string(middle.x) + " 116\nrelease " + std::to_string(middle.x) + " 116\n"));
  ASSERT_EQ(ed.selectedElement, w);
  // Taken from the record, because the press has to land on the bend wherever the builder put it.
  const std::string bend1 = std::to_string(w.wirePoint1X()) + " " + std::to_string(w.wirePoint1Y());
  // A bend follows the first drag already, while an element picked up by its middle needs one drag
  // to start and another to move.
  ASSERT_TRUE(h.run("press " + bend1 + "\ndrag 180 150\nrelease 180 150\n"));
  EXPECT_EQ(w.wirePoint1X(), 180);
  EXPECT_EQ(w.wirePoint1Y(), 150);
  EXPECT_EQ(ed.editMode, EM_IDLE);

  const Pos bend3{w.wirePoint3X(), w.wirePoint3Y()};
  const std::string at = std::to_string(middle.x) + " " + std::to_string(middle.y);
  // The release at (0, 0) must not move anything: the wire stays where the last drag put it.
  ASSERT_TRUE(h.run("press " + at + "\ndrag " + at + "\ndrag " + std::to_string(middle.x + 10) + " " +
                    std::to_string(middle.y + 30) + "\nrelease 0 0\n"));
  EXPECT_EQ(centre(w), (Pos{middle.x + 10, middle.y + 30}));
  // The bend was left at x = 180 above and moves with the middle by 10.
  EXPECT_EQ(w.wirePoint1X(), 190);
  EXPECT_EQ((Pos{w.wirePoint3X(), w.wirePoint3Y()}), (Pos{bend3.x + 10, bend3.y + 30}));
}

TEST_F(MouseEditorTest, ASecondPressDuringADragOrAPlacementLetsTheElementGo) {
  Record node = h.build.node(100, 100);
  ASSERT_TRUE(h.run("press 116 116\ndrag 116 116\npress 116 116\n"));
  EXPECT_EQ(ed.editMode, EM_IDLE);
  EXPECT_FALSE(ed.pendingElement);
  // The element being dragged is passed over when picking, so a node that still counted as dragged
  // could not be pressed here.
  ASSERT_TRUE(h.run("release 116 116\npress 116 116\n"));
  EXPECT_EQ(ed.pressedElement, node) << "the element can be picked up again";

  // The first release selects the node and the next click deselects it, so the menu command starts
  // from idle.
  ASSERT_TRUE(h.run("release 116 116\npress 116 116\nrelease 116 116\n"
                    "command 102\nmove 300 200\npress 300 200\ndrag 310 210\npress 310 210\n"));
  Record placed = ed.lastPlacedElement;
  ASSERT_TRUE(placed);
  EXPECT_EQ(ed.editMode, EM_IDLE);
  EXPECT_FALSE(ed.pendingElement);
  ASSERT_TRUE(h.run("release 310 210\npress 310 210\n"));
  EXPECT_EQ(ed.pressedElement, placed);
}

// A fast move's follow step may still be queued when the button goes down: the wire starts
// where it was pressed, on the ring under the press, not at the previous position.
TEST_F(MouseEditorTest, APressBeforeTheLastFollowStepPlacesWhereThePressIs) {
  Record node = h.build.node(84, 84, 4, test::Layout::GrowDown);
  ASSERT_TRUE(h.run("command 103\nmove 100 100\n"));
  Record wire = ed.pendingElement;
  ASSERT_TRUE(wire);
  const ClientPoint far = h.driver.worldToClient(100, 100 + 3 * node.ringStepY());
  const ClientPoint ring3 = h.driver.worldToClient(100, 100 + 2 * node.ringStepY());
  onMouseMove(editor, far.x, far.y, 0);
  onLeftButtonDown(editor, ring3.x, ring3.y, MK_LBUTTON);
  EXPECT_EQ(ed.editMode, EM_NEW_PLACING);
  EXPECT_EQ(wire.x(), ed.pointerX);
  EXPECT_EQ(wire.y(), ed.pointerY);
  EXPECT_EQ(wire.ownerLink(), node.link());
}

// A replayed double-click is what the window receives: down, up, double-click, up. Its
// first click selects the element (a free element without an action stays selected).
TEST_F(MouseEditorTest, ADoubleClickSelectsWithItsFirstClick) {
  Record hardware = h.build.element(ET_HARDWARE, ROW_HARDWARE, 100, 100, 32, 32);
  h.passes.clear();
  ASSERT_TRUE(h.run("dblclick 116 116\n"));
  EXPECT_EQ(ed.editMode, EM_SELECTED);
  EXPECT_EQ(ed.selectedElement, hardware);
  EXPECT_EQ(h.passes, std::vector<int>{REDRAW_FULL});
}

TEST_F(MouseEditorTest, EveryMoveKeepsThePointerAndItsDisplacementSinceTheLastMove) {
  struct Step {
    const char* event;
    Pos pointer, delta;
  };
  // Displacements are taken from the last move, not from the last pointer position. After the
  // press at (300, 300) the move to (0, 60) gives (0 - 125, 60 - 45) = (-125, 15). The steps build
  // on each other and must keep their order.
  const Step steps[] = {
      {"move 100 50\n", {100, 50}, {0, 0}},  // no previous move
      {"move 130 40\n", {130, 40}, {30, -10}},
      {"drag 125 45\n", {125, 45}, {-5, 5}},
      {"press 300 300\n", {300, 300}, {-5, 5}},  // only moves count
      {"move 0 60\n", {0, 60}, {-125, 15}},
      {"move 10 70\n", {10, 70}, {0, 10}},  // x was 0: "no previous position" on that axis
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.event);
    ASSERT_TRUE(h.run(s.event));
    EXPECT_EQ((Pos{ed.pointerX, ed.pointerY}), s.pointer);
    EXPECT_EQ((Pos{ed.pointerDeltaX, ed.pointerDeltaY}), s.delta);
  }
}

TEST_F(MouseEditorTest, AModeWithoutARowReturnsToIdleAndForgetsTheElements) {
  Record node = h.build.node(100, 100);
  for (const char* event : {"press 116 116\n", "drag 116 116\n", "release 116 116\n"}) {
    for (int mode : {3, 7, 99}) {
      SCOPED_TRACE(testing::Message() << event << " in mode " << mode);
      // Set again for each round, since the event before it has put the mode back to idle.
      ed.editMode = mode;
      ed.selectedElement = ed.pressedElement = node;
      ASSERT_TRUE(h.run(event));
      EXPECT_EQ(ed.editMode, EM_IDLE);
      // A drag event puts the mode back but is not required to clear the elements. Press and
      // release are.
      if (event[0] != 'd') {
        EXPECT_FALSE(ed.selectedElement || ed.pressedElement);
      }
    }
  }
}

}  // namespace
}  // namespace zuv
