// SPDX-License-Identifier: MIT
// The wheel and the touchpad: partial deltas adding up to steps, scrolling by lines or by
// windows, and Ctrl+wheel zooming about the pointer.
#include <gtest/gtest.h>

#include <vector>

#include "session/editor.h"
#include "support/fake_host.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"
#include "view/view_wheel.h"

namespace zuv {
namespace {

// Feeds wheel turns to the view and checks how far it scrolls or zooms. Deltas are first collected
// into whole steps; a step then scrolls by lines or windows, or with Ctrl changes the zoom while
// holding the world point under the pointer. The rest of a partial step lives in the wheel object,
// so tests use a fresh one where cases must not affect each other and a shared one where the rest
// matters.
struct WheelHost : test::FakeHost {
  void paintNow() override { ++paints; }
  void showPointerReadout(int32_t x, int32_t y) override { readouts.push_back({x, y}); }
  int paints = 0;
  std::vector<Point> readouts;
};

class ViewWheelTest : public ::testing::Test {
 protected:
  ViewWheelTest() : editor(host) { onViewSize(editor, 600, 400); }
  // Builds a turn at client point (100, 50); the fields not set here keep their defaults, which
  // the callers override as needed.
  WheelTurn vertical(int delta) {
    WheelTurn t;
    t.clientX = 100;
    t.clientY = 50;
    t.deltaY = delta;
    return t;
  }
  WheelHost host;
  Editor editor;
  ViewWheel wheel;
};

// The rest is kept while the direction holds. In {100, 100, -10} the second delta makes 200, one
// step with 80 left, and the -10 discards that 80. Division cuts towards zero, so -250 gives -2,
// and a unit of 0 must give no step instead of dividing.
TEST(WheelAccumulatorTest, DeltasAddUpToWholeUnitsAndATurnBackDropsTheRest) {
  struct Case {
    const char* what;
    std::vector<int> deltas;
    int unit;
    std::vector<int> steps;
  } cases[] = {
      {"a notch of three lines", {120}, 40, {3}},
      {"touchpad eighths of a notch", {15, 15, 15, 15, 15, 15, 15, 15}, 120, {0, 0, 0, 0, 0, 0, 0, 1}},
      {"the rest carries over", {100, 100, -10}, 120, {0, 1, 0}},
      {"turning back drops the rest", {100, -100, -30}, 120, {0, 0, -1}},
      {"backwards", {-250}, 120, {-2}},
      {"no unit", {120}, 0, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WheelAccumulator a;
    std::vector<int> steps;
    for (int d : c.deltas) steps.push_back(a.add(d, c.unit));
    EXPECT_EQ(steps, c.steps);
  }
}

// A line is 16 pixels and takes a notch of 120 divided by the line count. At three lines that is
// 40, so 240 gives 6 lines or 96 pixels, while 30 gives none. A window jump needs the full 120 and
// moves by the client width or height.
TEST_F(ViewWheelTest, WheelScrollsByLinesShiftSidewaysJumpAWindowByWindows) {
  struct Case {
    const char* what;
    int deltaX, deltaY;
    bool shift;
    bool jumpWindow;
    int linesPerNotch;
    int dx, dy;  // view movement
  } cases[] = {
      {"a notch towards the user scrolls down three lines", 0, -120, false, false, 3, 0, 48},
      {"a notch away scrolls up", 0, 120, false, false, 3, 0, -48},
      {"the desktop's line count", 0, -120, false, false, 5, 0, 80},
      {"Shift turns the wheel sideways", 0, -120, true, false, 3, 48, 0},
      {"a sideways wheel", 240, 0, false, false, 3, -96, 0},
      {"Jump a window: a window per notch", 0, -120, false, true, 3, 0, 400},
      {"Jump a window sideways", 0, 120, true, true, 3, -600, 0},
      {"less than a line does nothing yet", 0, -30, false, false, 3, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ViewWheel fresh;
    editor.db.setScrollPrefs(c.jumpWindow ? 0x02 : 0);
    editor.db.setZoomLevel(1);
    // A copy of the view, used to measure the movement and to put the view back for the next case.
    const ViewState before = editor.view;
    editor.edit.pointerX = 10;
    editor.edit.pointerY = 20;
    host.paints = 0;
    WheelTurn t = vertical(c.deltaY);
    t.deltaX = c.deltaX;
    t.shift = c.shift;
    t.linesPerNotch = c.linesPerNotch;
    fresh.turn(editor, t);
    EXPECT_EQ(editor.view.viewLeft - before.viewLeft, c.dx);
    EXPECT_EQ(editor.view.viewRight - before.viewRight, c.dx);
    EXPECT_EQ(editor.view.viewTop - before.viewTop, c.dy);
    EXPECT_EQ(editor.view.viewBottom - before.viewBottom, c.dy);
    // The read-out follows the world under the pointer (zoom 1: two units a pixel).
    EXPECT_EQ(editor.edit.pointerX, 10 + 2 * c.dx);
    EXPECT_EQ(editor.edit.pointerY, 20 + 2 * c.dy);
    EXPECT_EQ(host.paints, c.dx || c.dy ? 1 : 0);
    editor.view = before;
  }
}

// A line needs 40 units here, so every second delta of -20 completes one and moves the view by 16.
TEST_F(ViewWheelTest, TouchpadDeltasScrollLineByLine) {
  const int top = editor.view.viewTop;
  std::vector<int> moved;
  for (int i = 0; i < 6; ++i) {
    wheel.turn(editor, vertical(-20));
    moved.push_back(editor.view.viewTop - top);
  }
  EXPECT_EQ(moved, (std::vector<int>{0, 16, 16, 32, 32, 48}));
}

// A notch away from the user lowers the zoom level by one, and the ends of the range clamp it.
TEST_F(ViewWheelTest, CtrlWheelZoomsAboutThePointer) {
  for (int zoom = kMinZoomLevel; zoom <= kMaxZoomLevel; ++zoom) {
    for (int notches : {1, -1}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", notches " << notches);
      editor.db.setZoomLevel(int8_t(zoom));
      editor.view.viewLeft = -37;
      editor.view.viewTop = 123;
      // Sizing again recomputes the right and bottom edges from the origin just set by hand.
      onViewSize(editor, 600, 400);
      const Point before = clientToWorld(editor, 100, 50);
      WheelTurn t = vertical(notches * kWheelNotch);
      t.ctrl = true;
      ViewWheel fresh;
      fresh.turn(editor, t);
      const int expected = std::clamp(zoom - notches, kMinZoomLevel, kMaxZoomLevel);
      EXPECT_EQ(editor.db.zoomLevel(), expected);
      EXPECT_EQ(editor.view.viewRight - editor.view.viewLeft, 600);
      EXPECT_EQ(editor.view.viewBottom - editor.view.viewTop, 400);
      const Point after = clientToWorld(editor, 100, 50);
      // The world point stays under the pointer, within the new zoom's pixel.
      const int64_t pixel = expected > 0 ? int64_t(1) << expected : 1;
      // The view origin is a whole number of pixels, so zooming out may land slightly before the
      // old point. From zoom 0 to 1, world x 63 becomes 62, which is within the new pixel of 2
      // units.
      EXPECT_LE(after.x, before.x);
      EXPECT_GT(after.x + pixel, before.x);
      EXPECT_LE(after.y, before.y);
      EXPECT_GT(after.y + pixel, before.y);
      // At the end of the range the zoom is refused, so the pointer fields are not compared there.
      if (expected != zoom) {
        EXPECT_EQ((Point{editor.edit.pointerX, editor.edit.pointerY}), after);
      }
    }
  }
}

TEST_F(ViewWheelTest, ZoomStopsAtTheEndsAndTheWheelWaitsForPointerWork) {
  editor.db.setZoomLevel(kMaxZoomLevel);
  EXPECT_FALSE(zoomAboutPoint(editor, 10, 10, -1));
  editor.db.setZoomLevel(kMinZoomLevel);
  EXPECT_FALSE(zoomAboutPoint(editor, 10, 10, 1));
  // A refused zoom must not paint either.
  EXPECT_EQ(host.paints, 0);

  for (int mode : {EM_PRESSED, EM_NEW_FOLLOWING, EM_DRAGGING, EM_RECT_ANCHORED}) {
    editor.edit.editMode = mode;
    const ViewState before = editor.view;
    wheel.turn(editor, vertical(-kWheelNotch));
    EXPECT_EQ(editor.view.viewTop, before.viewTop) << "mode " << mode;
  }
  editor.edit.editMode = EM_SELECTED;
  const int top = editor.view.viewTop;
  // The same wheel object has just had four notches ignored. Moving by one notch's 48 pixels shows
  // that those turns were dropped and not saved up.
  wheel.turn(editor, vertical(-kWheelNotch));
  EXPECT_EQ(editor.view.viewTop, top + 48);
}

}  // namespace
}  // namespace zuv
