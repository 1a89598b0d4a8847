// SPDX-License-Identifier: MIT
// The view's handlers: scrolling keys and timer, zoom, origin, size, printer geometry,
// the mapping both ways and the focus rule.
#include <gtest/gtest.h>

#include <vector>

#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

// Drives the scrolling, zoom, size, printer and mapping functions on an editor with a fake host,
// then checks the view rectangle, velocities, redraw state and host calls they leave behind. The
// fixture starts with a 600 by 400 client area at origin (4, 4), so the view spans 4 to 604 across
// and 4 to 404 down. The host counts paints and overwrites the stored pointer during each one,
// which exposes a handler that relies on it surviving a paint. A key press starts a scroll, ticks
// move the view and a release ends it, so the tests keep that order.
struct ViewHost : test::FakeHost {
  void paintNow() override {
    ++paints;
    pointerDuringPaint = {editor->edit.pointerX, editor->edit.pointerY};
    editor->edit.pointerX = editor->edit.pointerY = 999999;  // a paint may move it
  }
  void showPointerReadout(int32_t x, int32_t y) override { readouts.push_back({x, y}); }
  Editor* editor = nullptr;
  int paints = 0;
  Point pointerDuringPaint;
  std::vector<Point> readouts;
};

class ViewOpsTest : public ::testing::Test {
 protected:
  // The host needs its editor pointer before anything can paint, because paintNow reads through
  // it. The traces of the initial sizing are then wiped, so a test sees just the invalidations and
  // redraw state it causes itself.
  ViewOpsTest() : editor(host) {
    host.editor = &editor;
    onViewSize(editor, 600, 400);
    host.invalidations.clear();
    editor.redraw.redrawState = REDRAW_NONE;
  }
  // Presses the key once and records the velocity after every tick. The key is still held on
  // return, so the caller must release it before starting another series.
  std::vector<int> tickVelocities(int key, int ticks, bool horizontal) {
    onViewKeyDown(editor, key);
    std::vector<int> out;
    for (int i = 0; i < ticks; ++i) {
      onScrollTick(editor);
      out.push_back(horizontal ? editor.view.scrollVelocityX : editor.view.scrollVelocityY);
    }
    return out;
  }
  // Declared before the editor because members are built in this order and the editor is
  // constructed from the host.
  ViewHost host;
  Editor editor;
};

// Each tick adds half the velocity by an arithmetic shift, up to a limit of 200 either way. The
// shift rounds towards minus infinity, so the two directions differ: 3 + (3 >> 1) = 4, but -3 +
// (-3 >> 1) = -3 - 2 = -5. At the top, 141 + 70 = 211 is cut to 200.
TEST_F(ViewOpsTest, HeldArrowAcceleratesWithArithmeticShiftInBothDirections) {
  const std::vector<int> right{3, 4, 6, 9, 13, 19, 28, 42, 63, 94, 141, 200, 200};
  const std::vector<int> left{-3, -5, -8, -12, -18, -27, -41, -62, -93, -140, -200, -200};
  EXPECT_EQ(tickVelocities(VK_RIGHT, int(right.size()), true), right);
  onViewKeyUp(editor, VK_RIGHT);
  EXPECT_EQ(tickVelocities(VK_LEFT, int(left.size()), true), left);
  onViewKeyUp(editor, VK_LEFT);
  EXPECT_EQ(tickVelocities(VK_DOWN, 3, false), (std::vector<int>{3, 4, 6}));
  onViewKeyUp(editor, VK_DOWN);
  EXPECT_EQ(tickVelocities(VK_UP, 3, false), (std::vector<int>{-3, -5, -8}));
}

TEST_F(ViewOpsTest, ScrollTickMovesViewAndPointerAndRepaintsAtOnce) {
  editor.db.setZoomLevel(2);
  editor.edit.pointerX = 100;
  onViewKeyDown(editor, VK_RIGHT);
  onViewKeyDown(editor, VK_RIGHT);  // auto-repeat does not restart the acceleration
  onScrollTick(editor);
  EXPECT_EQ(editor.view.viewLeft, 7);
  EXPECT_EQ(editor.view.viewRight, 607);
  EXPECT_EQ(editor.edit.pointerX, 100 + 3 * 4);  // converted to world units
  EXPECT_EQ(host.paints, 1);
  // The paint must already see the moved pointer, and the read-out below must show the same value
  // although the paint has overwritten the field.
  EXPECT_EQ(host.pointerDuringPaint, (Point{112, 0}));
  ASSERT_EQ(host.readouts.size(), 1u);
  EXPECT_EQ(host.readouts[0], (Point{112, 0}));
  // The fake paint does not consume the redraw state, so the full redraw asked for by the tick is
  // still visible here.
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
  EXPECT_EQ(host.invalidations, std::vector<bool>{true});
}

TEST_F(ViewOpsTest, OnlyTheHorizontalAxisMovesWhileBothRunAndKeyUpStopsBoth) {
  onViewKeyDown(editor, VK_RIGHT);
  onViewKeyDown(editor, VK_DOWN);
  onScrollTick(editor);
  onScrollTick(editor);
  // Both ticks went to the horizontal axis, with steps 3 and 4 from the start at 4, giving 11.
  EXPECT_EQ(editor.view.viewLeft, 4 + 3 + 4);
  EXPECT_EQ(editor.view.viewTop, 4);
  // Releasing one arrow clears both velocities, even though the right arrow has had no release.
  // The tick that follows must therefore not paint.
  onViewKeyUp(editor, VK_DOWN);
  EXPECT_EQ(editor.view.scrollVelocityX, 0);
  EXPECT_EQ(editor.view.scrollVelocityY, 0);
  onScrollTick(editor);
  EXPECT_EQ(host.paints, 2);
}

TEST_F(ViewOpsTest, ATapReleasedBeforeTheFirstTickScrollsTheFirstStep) {
  onViewKeyDown(editor, VK_LEFT);
  onViewKeyUp(editor, VK_LEFT);
  // No tick came between press and release, so the release itself makes the first step of 3.
  EXPECT_EQ(editor.view.viewLeft, 4 - 3);
  onViewKeyDown(editor, VK_DOWN);
  onViewKeyUp(editor, VK_DOWN);
  EXPECT_EQ(editor.view.viewTop, 4 + 3);
  EXPECT_EQ(host.paints, 2);
  // A key held through a tick has had its step: the release adds none.
  onViewKeyDown(editor, VK_RIGHT);
  onScrollTick(editor);
  onViewKeyUp(editor, VK_RIGHT);
  EXPECT_EQ(editor.view.viewLeft, 4 - 3 + 3);
  EXPECT_EQ(host.paints, 3);
}

// No arrow is held here, so the tick has nothing to scroll: the edit mode alone decides whether
// the diagram counts as changed.
TEST_F(ViewOpsTest, TimerMarksTheDiagramChangedWhilePlacingOrDragging) {
  struct Case {
    int mode;
    bool changed;
  } cases[] = {{EM_IDLE, false}, {EM_SELECTED, false}, {EM_NEW_FOLLOWING, true}, {EM_DRAGGING, true}};
  for (const Case& c : cases) {
    editor.diagramChanged = false;
    editor.edit.editMode = c.mode;
    onScrollTick(editor);
    EXPECT_EQ(editor.diagramChanged, c.changed) << c.mode;
  }
}

TEST_F(ViewOpsTest, KeysDoNothingUnlessIdle) {
  // Both key paths are tried in every mode: a plain arrow, which would start a velocity, and a
  // Ctrl+arrow, which would move the view at once.
  for (int mode : {EM_PRESSED, EM_NEW_FOLLOWING, EM_NEW_PLACING, EM_DRAGGING, EM_RECT_DRAGGING}) {
    editor.edit.editMode = mode;
    host.ctrl = false;
    onViewKeyDown(editor, VK_RIGHT);
    host.ctrl = true;
    onViewKeyDown(editor, VK_DOWN);
    EXPECT_EQ(editor.view.scrollVelocityX, 0);
    EXPECT_EQ(editor.view.viewTop, 4);
  }
  EXPECT_TRUE(host.invalidations.empty());
}

// A page step is the printer size times 4, divided by the scale, less 10. For 4800 at scale 25
// that is 768 - 10 = 758. Without a printer it is 0 - 10 = -10.
TEST_F(ViewOpsTest, CtrlArrowStepsOnePrinterPageWhateverTheArrowPreference) {
  struct Case {
    PrinterInfo printer;
    int stepX, stepY;
  } cases[] = {
      {{600, 600, 4800, 6000}, 4800 * 4 / 25 - 10, 6000 * 4 / 25 - 10},  // 758 by 950
      {{96, 96, 700, 900}, 690, 890},                                     // scale 4: sizes as screen pixels
      {{}, -10, -10},                                                     // no printer
  };
  // The value 0x02 turns on window jumps for plain arrows; running both values shows that Ctrl
  // takes precedence over it.
  for (uint8_t prefs : {uint8_t(0), uint8_t(0x02)}) {
    for (const Case& c : cases) {
      editor.db.setScrollPrefs(prefs);
      computePrinterGeometry(editor, c.printer);
      EXPECT_EQ(editor.view.pageStepX, c.stepX);
      EXPECT_EQ(editor.view.pageStepY, c.stepY);
      host.ctrl = true;
      const int32_t left = editor.view.viewLeft, top = editor.view.viewTop;
      onViewKeyDown(editor, VK_RIGHT);
      onViewKeyDown(editor, VK_DOWN);
      EXPECT_EQ(editor.view.viewLeft, left + c.stepX);
      EXPECT_EQ(editor.view.viewRight, left + c.stepX + 600);
      EXPECT_EQ(editor.view.viewTop, top + c.stepY);
      onViewKeyDown(editor, VK_LEFT);
      onViewKeyDown(editor, VK_UP);
      EXPECT_EQ(editor.view.viewLeft, left);
      EXPECT_EQ(editor.view.viewTop, top);
      EXPECT_EQ(editor.view.scrollVelocityX, 0);
    }
  }
  // The last case run was the one without a printer, which leaves a scale of 0.
  EXPECT_EQ(editor.view.printerScaleX, 0);
}

// Each axis divides by its own scale, 25 across and 12 down, so the vertical step is 3000 * 4 / 12
// - 10 = 990. The horizontal scale alone decides whether any division takes place: in the second
// call it is 1, and the height of 800 is also used as it is.
TEST_F(ViewOpsTest, PrinterScaleComesFromTheHorizontalRatio) {
  computePrinterGeometry(editor, {600, 300, 4800, 3000});
  EXPECT_EQ(editor.view.printerScaleX, 25);
  EXPECT_EQ(editor.view.printerScaleY, 12);
  EXPECT_EQ(editor.view.pageStepY, 3000 * 4 / 12 - 10);
  // A ratio of 1 or less takes the printer sizes as they are.
  computePrinterGeometry(editor, {24, 600, 500, 800});
  EXPECT_EQ(editor.view.printerScaleX, 1);
  EXPECT_EQ(editor.view.pageStepX, 490);
  EXPECT_EQ(editor.view.pageStepY, 790);
}

TEST_F(ViewOpsTest, JumpAWindowStepsByTheClientSize) {
  editor.db.setScrollPrefs(0x02);
  onViewKeyDown(editor, VK_RIGHT);
  EXPECT_EQ(editor.view.viewLeft, 604);
  onViewKeyDown(editor, VK_UP);
  // The jump up takes the client height of 400 from 4, and the bottom edge moves along to 4.
  EXPECT_EQ(editor.view.viewTop, -396);
  EXPECT_EQ(editor.view.viewBottom, 4);
  EXPECT_EQ(editor.view.scrollVelocityX, 0);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
  EXPECT_EQ(host.invalidations, (std::vector<bool>{true, true}));
}

TEST_F(ViewOpsTest, ZoomCommandsAndTheirRange) {
  for (int i = 0; i < 7; ++i) zoomOut(editor);
  EXPECT_EQ(editor.db.zoomLevel(), kMaxZoomLevel);
  const size_t invalidations = host.invalidations.size();
  // Reset so that a refused zoom would be noticed if it asked for a redraw.
  editor.redraw.redrawState = REDRAW_NONE;
  zoomOut(editor);  // refused silently
  EXPECT_EQ(host.invalidations.size(), invalidations);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_NONE);
  zoomNormal(editor);
  EXPECT_EQ(editor.db.zoomLevel(), 0);
  EXPECT_EQ(editor.view.viewLeft, 4);
  for (int i = 0; i < 10; ++i) zoomIn(editor);
  EXPECT_EQ(editor.db.zoomLevel(), kMinZoomLevel);
  EXPECT_EQ(editor.view.viewLeft, 4);  // the scroll origin never moves
}

TEST_F(ViewOpsTest, GoToOriginAndSizeKeepTheViewRectangleConsistent) {
  editor.db.setZoomLevel(3);
  editor.view.viewLeft = -50;
  editor.view.viewRight = 550;
  editor.view.viewTop = 70;
  editor.view.viewBottom = 470;
  // The origin is (4, 4) at any zoom level, and the view keeps its size, so the right edge becomes
  // 4 + 600.
  goToOrigin(editor);
  EXPECT_EQ(editor.view.viewLeft, 4);
  EXPECT_EQ(editor.view.viewRight, 604);
  EXPECT_EQ(editor.view.viewTop, 4);
  EXPECT_EQ(editor.view.viewBottom, 404);
  editor.view.viewLeft = 30;
  onViewSize(editor, 800, 0x10000 + 300);  // heights are signed 16-bit
  EXPECT_EQ(editor.view.clientWidth, 800);
  EXPECT_EQ(editor.view.clientHeight, 300);
  EXPECT_EQ(editor.view.viewRight, 830);
  EXPECT_EQ(editor.view.viewBottom, 304);
}

// The view origin (4, 4) is added before scaling. At zoom 1, client 10 gives (10 + 4) * 2 = 28. At
// zoom -2, client -7 gives -3 >> 2 = -1, and mapping back gives -1 * 4 - 4 = -8, so a round trip
// can lose pixels when zoomed in.
TEST_F(ViewOpsTest, MappingBothWaysScalesByPowersOfTwo) {
  struct Case {
    int zoom;
    Point client, world, device;
  } cases[] = {
      {0, {10, 20}, {14, 24}, {10, 20}},
      {1, {10, 20}, {28, 48}, {10, 20}},
      {6, {0, 0}, {256, 256}, {0, 0}},
      {-1, {10, 20}, {7, 12}, {10, 20}},
      {-2, {-7, -7}, {-1, -1}, {-8, -8}},  // truncated towards minus infinity
      {-2, {1, 0}, {1, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    editor.db.setZoomLevel(int8_t(c.zoom));
    EXPECT_EQ(clientToWorld(editor, c.client.x, c.client.y), c.world) << c.zoom;
    EXPECT_EQ(worldToDevice(editor, c.world.x, c.world.y), c.device) << c.zoom;
  }
}

TEST_F(ViewOpsTest, FocusElementReturnsToNormalSizeAndCentresOnlyWhenNotStrictlyInside) {
  test::DiagramBuilder build(editor.db);
  Record node = build.node(0, 0);
  struct Case {
    int zoom;
    int32_t cx, cy;
    bool recentred;
  } cases[] = {
      {3, 300, 200, false},   // inside once back at normal size
      {0, 4, 200, true},      // on the left edge: not strictly inside
      {0, 603, 200, false},   // one pixel inside the right edge
      {0, 604, 200, true},
      {2, 5000, -300, true},  // far away while zoomed out
  };
  for (const Case& c : cases) {
    // A recentred case moves the view, so every case starts again from the same rectangle.
    editor.view.viewLeft = 4;
    editor.view.viewRight = 604;
    editor.view.viewTop = 4;
    editor.view.viewBottom = 404;
    editor.db.setZoomLevel(int8_t(c.zoom));
    node.setCenterX(c.cx);
    node.setCenterY(c.cy);
    editor.view.focusElement = node;
    // A weaker state than a full redraw, so the test can tell whether recentring raised it.
    editor.redraw.redrawState = REDRAW_DRAW;
    test::RecordingSurface surface;
    applyViewMapping(editor, surface);
    EXPECT_EQ(editor.db.zoomLevel(), 0);
    if (c.recentred) {
      EXPECT_EQ(editor.view.viewLeft, c.cx - 300);
      EXPECT_EQ(editor.view.viewRight, c.cx + 300);
      EXPECT_EQ(editor.view.viewTop, c.cy - 200);
      EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
    } else {
      EXPECT_EQ(editor.view.viewLeft, 4);
      EXPECT_EQ(editor.redraw.redrawState, REDRAW_DRAW);
    }
    // The surface must receive the origin as it stands after any recentring, at a scale of one to
    // one.
    EXPECT_EQ(surface.mapping().originX, editor.view.viewLeft);
    EXPECT_EQ(surface.mapping().numerator, 1);
    EXPECT_EQ(surface.mapping().denominator, 1);
  }
}

}  // namespace
}  // namespace zuv
