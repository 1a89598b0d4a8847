// SPDX-License-Identifier: MIT
// Edge scrolling on the core with the fake host: which moves start and stop a scroll, when
// the cursor is confined and when it is let go.
#include <gtest/gtest.h>

#include "editing/mouse_editor.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "support/fake_host.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

class EdgeScrollTest : public ::testing::Test {
 protected:
  EdgeScrollTest() : editor(host) { onViewSize(editor, 600, 400); }
  void move(int x, int y, unsigned flags) { onMouseMove(editor, x, y, flags); }
  test::FakeHost host;
  Editor editor;
};

TEST_F(EdgeScrollTest, EdgesStartScrollsThatTheTimerAccelerates) {
  struct Case {
    int x, y;
    unsigned flags;
    int vx, vy;
  };
  const Case cases[] = {
      {3, 200, MK_LBUTTON, -2, 0},    {596, 200, MK_LBUTTON, 2, 0},  {300, 6, MK_LBUTTON, 0, -2},
      {300, 394, MK_RBUTTON, 0, 2},   {0, 0, MK_SHIFT, -2, 0},       {300, 7, MK_CONTROL, 0, 0},
      {3, 200, 0, 0, 0},              {601, 200, MK_LBUTTON, 0, 0},  {300, -1, MK_LBUTTON, 0, 0},
      {-1, 200, MK_LBUTTON, 0, 0},    {3, 200, MK_MBUTTON, -2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " flags " << c.flags);
    editor.view.scrollVelocityX = editor.view.scrollVelocityY = 0;
    move(c.x, c.y, c.flags);
    EXPECT_EQ(editor.view.scrollVelocityX, c.vx);
    EXPECT_EQ(editor.view.scrollVelocityY, c.vy);
  }
  // A running scroll keeps its speed while the pointer stays at the edge.
  move(3, 200, MK_LBUTTON);
  onTimer(editor);
  EXPECT_EQ(editor.view.scrollVelocityX, -3);
  move(2, 200, MK_LBUTTON);
  EXPECT_EQ(editor.view.scrollVelocityX, -3);
}

TEST_F(EdgeScrollTest, CursorIsConfinedWhileAScrollRunsAndFreedWhenItStops) {
  move(300, 200, MK_LBUTTON);
  EXPECT_FALSE(host.cursorConfinedTo);
  move(3, 200, MK_LBUTTON);
  // The window rectangle (standard frame) shrunk by 4 at the sides and bottom, 42 at the top.
  ASSERT_TRUE(host.cursorConfinedTo);
  EXPECT_EQ(host.cursorConfinedTo->left, 0);
  EXPECT_EQ(host.cursorConfinedTo->top, 0);
  EXPECT_EQ(host.cursorConfinedTo->right, 600);
  EXPECT_EQ(host.cursorConfinedTo->bottom, 400);
  EXPECT_TRUE(editor.edit.cursorClipped);
  move(300, 200, MK_LBUTTON);
  EXPECT_FALSE(host.cursorConfinedTo) << "moving away from the edge frees the cursor";
  EXPECT_FALSE(editor.edit.cursorClipped);

  // Releasing the button stops the scroll at once; the next move frees the cursor.
  move(3, 200, MK_LBUTTON);
  onLeftButtonUp(editor, 3, 200, 0);
  EXPECT_EQ(editor.view.scrollVelocityX, 0);
  EXPECT_TRUE(host.cursorConfinedTo);
  move(3, 200, 0);
  EXPECT_FALSE(host.cursorConfinedTo);
}

TEST_F(EdgeScrollTest, ThePreferenceTurnsEdgeScrollingOff) {
  editor.db.setScrollPrefs(0x04);
  move(3, 200, MK_LBUTTON);
  EXPECT_EQ(editor.view.scrollVelocityX, 0);
  EXPECT_FALSE(host.cursorConfinedTo);
}

TEST_F(EdgeScrollTest, TheWindowRectangleFollowsTheSize) {
  onSize(editor, 800, 500);
  EXPECT_EQ(editor.view.windowRect.left, -4);
  EXPECT_EQ(editor.view.windowRect.top, -42);
  EXPECT_EQ(editor.view.windowRect.right, 804);
  EXPECT_EQ(editor.view.windowRect.bottom, 504);
  EXPECT_EQ(editor.view.clientRect.right, 800);
}

}  // namespace
}  // namespace zuv
