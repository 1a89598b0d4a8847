// SPDX-License-Identifier: MIT
// The snapping feedback while a wire end follows the pointer: the ring the release would
// snap to and the forbidden cursor where it would be refused, the same verdict the release
// then reaches (a kept or a deleted wire).
#include <gtest/gtest.h>

#include <string>

#include "editing/release_verdict.h"
#include "mouse_harness.h"
#include "session/editor.h"
#include "session/repaint.h"

namespace zuv {
namespace {

// Nodes A (10) at (100, 100), B (11) at (300, 100), C (12) at (300, 250), one ring each;
// a 1-way wire from A to C, so A's ring 1 has its output already.
struct ThreeNodes {
  test::MouseHarness h;
  Editor& editor = h.editor();
  Record a = h.build.node(84, 84);
  Record b = h.build.node(284, 84);
  Record c = h.build.node(284, 234);
  Record ac = h.build.wire(ET_SYNC_WIRE, a, 1, c, 1);
  // Drawn once, as the window shows it: the wire's ends snapped to their rings.
  ThreeNodes() {
    drawInFullOnNextPaint(editor);
    h.host().invalidate(true);
    h.driver.idle();
  }
};

TEST(ReleaseVerdictTest, TheFeedbackShowsWhatTheReleaseThenDoes) {
  struct Case {
    const char* name;
    const char* placing;  // up to the last drag; the release follows at the same point
    int32_t x, y;
    bool hasRing, refused;
  };
  const Case cases[] = {
      {"a wire from B to A's free ring", "command 103\nmove 300 100\npress 300 100\ndrag 200 100\n", 100, 100, true, false},
      {"a second output from A's ring 1", "command 103\nmove 100 100\npress 100 100\ndrag 200 100\n", 300, 100, true, true},
      {"a wire ending on empty space", "command 103\nmove 300 100\npress 300 100\ndrag 200 150\n", 200, 400, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThreeNodes d;
    test::MouseHarness& h = d.h;
    Editor& editor = d.editor;
    const std::string to = std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
    ASSERT_TRUE(h.run(std::string(c.placing) + "drag " + to));
    const Record wire = editor.edit.pendingElement;
    ASSERT_TRUE(wire) << h.out.str();
    const SnapFeedback& f = editor.view.snapFeedback;
    EXPECT_TRUE(f.active);
    EXPECT_EQ(f.hasRing, c.hasRing);
    EXPECT_EQ(f.refused, c.refused);
    EXPECT_EQ(h.host().cursor, c.refused ? CursorShape::Forbidden : CursorShape::Arrow);
    if (c.hasRing) {
      // The ring of the node under the pointer, in client pixels (the view starts at 4, 4).
      EXPECT_LT(f.ring.left, c.x - 4);
      EXPECT_GT(f.ring.right, c.x - 4);
    }
    h.run("release " + to);
    EXPECT_EQ(wire.isInUse(), !c.refused) << "the release decided as the feedback said";
    EXPECT_FALSE(editor.view.snapFeedback.active);
    EXPECT_EQ(h.host().cursor, CursorShape::Arrow);
  }
}

// The example's "toggle" (4, ring 1) is called by "blink" (3), which "main" (2) calls: a
// 1-way wire from toggle's ring 1 back to main's ring 1 closes that call cycle. Its
// release draws it first, which marks it, and a marked wire is accepted unchecked (though
// toggle's ring 1 then sends two outputs): the feedback says so before the release.
TEST(ReleaseVerdictTest, AWireClosingACallCycleIsJudgedAsTheReleaseMarksIt) {
  test::MouseHarness h(std::string(ZUV_SOURCE_DIR) + "/examples/blinker.zuv");
  Editor& editor = h.editor();
  ASSERT_TRUE(h.run("command 103\nmove 440 150\npress 440 150\ndrag 300 150\ndrag 110 150\n")) << h.out.str();
  const Record wire = editor.edit.pendingElement;
  ASSERT_TRUE(wire);
  const SnapFeedback& f = editor.view.snapFeedback;
  EXPECT_TRUE(f.active && f.hasRing);
  EXPECT_FALSE(f.refused);
  EXPECT_EQ(h.host().cursor, CursorShape::Arrow);
  ASSERT_TRUE(h.run("release 110 150\n"));
  EXPECT_TRUE(wire.isInUse());
  EXPECT_TRUE(wire.cycleMark());
  EXPECT_EQ(h.out.str().find("message"), std::string::npos) << h.out.str();
}

// While the view scrolls under a wire end held at the window's edge, the highlighted ring
// stays on its node: it moves across the window as the node does.
TEST(ReleaseVerdictTest, TheHighlightedRingScrollsWithTheView) {
  ThreeNodes d;
  test::MouseHarness& h = d.h;
  Editor& editor = d.editor;
  h.build.node(0, 0);  // D (13), ring 1's box from client (-4, -4): its top is at the window's edge
  // From B to D, held 2 pixels below the top edge: the view scrolls up.
  ASSERT_TRUE(h.run("command 103\nmove 300 100\npress 300 100\ndrag 150 50\ndrag 16 6\n"));
  const SnapFeedback& f = editor.view.snapFeedback;
  ASSERT_TRUE(f.active && f.hasRing);
  ASSERT_NE(editor.view.scrollVelocityY, 0);
  const int32_t top = f.ring.top, viewTop = editor.view.viewTop;
  ASSERT_TRUE(h.run("tick\n"));
  ASSERT_LT(editor.view.viewTop, viewTop);
  ASSERT_TRUE(f.active && f.hasRing);
  EXPECT_EQ(f.ring.top, top + (viewTop - editor.view.viewTop));
}

// A dragged end: the verdict follows the end along its node's rings without snapping any
// wire for real and without a message.
TEST(ReleaseVerdictTest, ADraggedEndIsJudgedWithoutMessagesOrChanges) {
  ThreeNodes d;
  test::MouseHarness& h = d.h;
  Editor& editor = d.editor;
  Record ac = d.ac;
  const std::vector<uint8_t> before = editor.db.block();
  editor.edit.pendingElement = ac;
  editor.edit.editMode = EM_DRAGGING;
  editor.edit.wirePartHit = WP_END;
  const std::optional<ReleaseVerdict> verdict = wireReleaseVerdict(editor);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->element, d.c);
  EXPECT_EQ(verdict->ring, 1);
  EXPECT_FALSE(verdict->refused);
  EXPECT_EQ(editor.db.block(), before);
  EXPECT_EQ(h.out.str().find("message"), std::string::npos) << h.out.str();
  editor.edit.editMode = EM_IDLE;
  editor.edit.pendingElement = {};
}

// An end dragged just beyond its node's last ring is drawn onto that ring with ring number 0,
// and the next repaint gives the ring itself: the feedback and the release judge that ring,
// so the release keeps an end every later repaint and syntax check keep too.
TEST(ReleaseVerdictTest, AnEndBeyondTheLastRingIsJudgedOnTheRingARepaintGivesIt) {
  ThreeNodes d;
  test::MouseHarness& h = d.h;
  Editor& editor = d.editor;
  Record ac = d.ac;
  editor.edit.pendingElement = ac;
  editor.edit.editMode = EM_DRAGGING;
  editor.edit.wirePartHit = WP_END;
  // 23 units below C's centre (300, 250): beyond ring 1 (radius 16) and its 4-unit margin,
  // as a drag step leaves it before its draw.
  ac.setWidth(300), ac.setHeight(273);
  const std::optional<ReleaseVerdict> verdict = wireReleaseVerdict(editor);
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->ring, 1);
  EXPECT_FALSE(verdict->refused);
  scheduleDraw(editor, ac);
  requestDrawPass(editor);
  h.driver.idle();
  ASSERT_EQ(ac.endRingNumber(), 0) << "drawn onto ring 1 with no ring number";
  h.run("release 300 273");
  EXPECT_TRUE(ac.isInUse());
  EXPECT_EQ(ac.endRingNumber(), 1);
  editor.redraw.redrawState = REDRAW_FULL;
  h.host().invalidate(true);
  h.driver.idle();
  EXPECT_EQ(ac.endRingNumber(), 1) << "a repaint keeps it";
}

}  // namespace
}  // namespace zuv
