// SPDX-License-Identifier: MIT
// The paint driver: the redraw protocol, the redraw lists, the visibility test and the
// decorations, recorded on a surface.
#include <gtest/gtest.h>

#include <algorithm>

#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

using test::DrawCall;
using test::DrawOp;

// Each test puts a pass into redrawState, runs paintDiagram and checks the recorded calls, the two
// redraw lists and the invalidations received by the fake host. scheduleErase and scheduleDraw
// fill the lists and invalidate the view; a paint then consumes the state and empties the list it
// has drawn, and a full pass empties both. The state, the lists and the view all live in the
// editor, so they carry over from one paint to the next within a test.
class PaintDriverTest : public ::testing::Test {
 protected:
  PaintDriverTest() : editor(host), build(editor.db) {
    editor.db.setDisplayPrefs(0);
    onViewSize(editor, 600, 400);  // view (4, 4) to (604, 404)
    // Setting the view size may already have invalidated the view; clearing here lets the tests
    // count only their own requests.
    host.invalidations.clear();
  }
  void paint(int state) {
    surface.clear();
    // Written directly instead of through the scheduling calls, so a test decides which pass runs.
    editor.redraw.redrawState = state;
    paintDiagram(editor, surface);
  }
  // Ring-1 boxes drawn (the outermost ellipse of each one-ring node), by left edge.
  std::vector<int32_t> drawnNodeLefts() const {
    std::vector<int32_t> out;
    // The width filter drops the repeated inner ring, which is 30 wide, so each one-ring node is
    // counted once.
    for (const DrawCall& c : surface.of(DrawOp::Ellipse))
      if (c.x2 - c.x1 == 32) out.push_back(c.x1);
    return out;
  }
  test::FakeHost host;
  Editor editor;
  test::DiagramBuilder build;
  test::RecordingSurface surface;
};

TEST_F(PaintDriverTest, NoneDrawsNothingAndEveryPaintConsumesTheState) {
  build.node(100, 100);
  paint(REDRAW_NONE);
  EXPECT_TRUE(surface.calls.empty());
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_NONE);
  paint(REDRAW_FULL);
  EXPECT_FALSE(surface.calls.empty());
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_NONE);
  // A plain paint must not ask for another one, or the view would repaint endlessly.
  EXPECT_TRUE(host.invalidations.empty());
}

TEST_F(PaintDriverTest, SuppressedPaintIsDeferred) {
  build.node(100, 100);
  editor.redraw.paintSuppressed = true;
  paint(REDRAW_FULL);
  EXPECT_TRUE(surface.calls.empty());
  // The state is left in place, so the request is not lost and a later paint can still carry it
  // out.
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
}

TEST_F(PaintDriverTest, RedrawListsKeepOneEntryPerElementAndAtMost96) {
  std::vector<Record> nodes;
  for (int i = 0; i < 97; ++i) nodes.push_back(build.node(40 * i, 100));
  scheduleErase(editor, nodes[0]);
  scheduleErase(editor, nodes[0]);
  // An empty record is ignored: it adds no entry and requests no paint.
  scheduleErase(editor, {});
  for (const Record& n : nodes) scheduleErase(editor, n);
  EXPECT_EQ(editor.redraw.eraseList.entries().size(), 96u);
  // Invalidation does not depend on a new entry being made: the repeated calls for the first node
  // and the call for the 97th, which no longer fits, count too.
  EXPECT_EQ(host.invalidations.size(), 2u + 97u);  // every call but the empty one invalidates
  EXPECT_TRUE(std::none_of(host.invalidations.begin(), host.invalidations.end(), [](bool e) { return e; }));
  for (const Record& n : nodes) scheduleDraw(editor, n);
  EXPECT_EQ(editor.redraw.drawList.entries().size(), 96u);

  // The erase pass draws the listed elements, last first, in white, and not the 97th.
  paint(REDRAW_ERASE);
  const std::vector<int32_t> lefts = drawnNodeLefts();
  ASSERT_EQ(lefts.size(), 96u);
  // The list holds nodes 0 to 95, and node 95 has its left edge at 40 * 95 = 3800.
  EXPECT_EQ(lefts.front(), 40 * 95);
  EXPECT_EQ(lefts.back(), 0);
  for (const DrawCall& c : surface.of(DrawOp::Ellipse)) {
    EXPECT_EQ(c.pen, (Pen{3, kWhite}));
    EXPECT_EQ(c.brush, Brush::white());
  }
  EXPECT_TRUE(editor.redraw.eraseList.entries().empty());
  // The erase pass leaves the draw list alone, since the draw pass that follows still needs it.
  EXPECT_EQ(editor.redraw.drawList.entries().size(), 96u);

  paint(REDRAW_DRAW);
  // The draw pass runs first to last, the reverse of the erase pass.
  EXPECT_EQ(drawnNodeLefts().front(), 0);
  EXPECT_EQ(surface.of(DrawOp::Ellipse)[0].pen, Pen{});
  EXPECT_EQ(surface.of(DrawOp::Ellipse)[0].brush, Brush::hollow());
  EXPECT_TRUE(editor.redraw.drawList.entries().empty());
}

// A wire being placed with an end element schedules itself again while it is drawn; the
// lists are emptied after their pass, so the passes it asks for come to an end.
TEST_F(PaintDriverTest, DrawPassesOfAWireBeingPlacedSettle) {
  Record a = build.node(100, 100), b = build.node(300, 100);
  Record w = build.wire(ET_SYNC_WIRE, a, 1, 132, 116, b, 1, 300, 116);
  editor.edit.pendingElement = w;
  editor.edit.editMode = EM_NEW_PLACING;
  for (int first : {REDRAW_DRAW, REDRAW_FULL}) {
    SCOPED_TRACE(first);
    scheduleDraw(editor, w);
    // Set after scheduleDraw, so the loop starts with the intended pass whatever state that call
    // left.
    editor.redraw.redrawState = first;
    int passes = 0;
    // The limit of 1000 turns passes that keep requesting each other into a failed check instead
    // of a hanging test.
    for (; editor.redraw.redrawState != REDRAW_NONE && passes < 1000; ++passes) paintDiagram(editor, surface);
    EXPECT_LE(passes, 3);
    EXPECT_TRUE(editor.redraw.drawList.empty());
  }
}

TEST_F(PaintDriverTest, FullPassEmptiesBothListsAndSkipsFreeRecords) {
  Record a = build.node(100, 100), b = build.node(200, 100);
  scheduleErase(editor, a);
  scheduleDraw(editor, b);
  // Status 0 frees the record while the draw list still refers to it. The full pass must neither
  // draw it nor keep the stale entry.
  b.setStatus(0);
  paint(REDRAW_FULL);
  EXPECT_EQ(drawnNodeLefts(), std::vector<int32_t>{100});
  EXPECT_TRUE(editor.redraw.eraseList.entries().empty());
  EXPECT_TRUE(editor.redraw.drawList.entries().empty());
}

TEST_F(PaintDriverTest, VisibilityTestWithAndWithoutThePreference) {
  // The view spans x 4..604 (half width 300), y 4..404 (half height 200).
  struct Case {
    int32_t x, y;
    bool near;
  } cases[] = {{-295, 100, true},  {-296, 100, false}, {903, 100, true}, {904, 100, false},
               {100, -195, true},  {100, -196, false}, {100, 603, true}, {100, 604, false}};
  // An element is near when its position lies within half a view of the edges, limits excluded.
  // For x that is 4 - 300 = -296 to 604 + 300 = 904, for y 4 - 200 = -196 to 404 + 200 = 604. The
  // node's own width does not help: at x = -296 it is already out.
  for (const Case& c : cases) {
    Record n = build.node(c.x, c.y);
    EXPECT_EQ(isElementNearView(editor, n), c.near) << c.x << "," << c.y;
    // With preference bit 0x08 off, far elements are skipped; with it on, they are drawn
    // regardless of the visibility test.
    editor.db.setScrollPrefs(0);
    paint(REDRAW_FULL);
    EXPECT_EQ(drawnNodeLefts().size(), c.near ? 1u : 0u) << c.x << "," << c.y;
    editor.db.setScrollPrefs(0x08);
    paint(REDRAW_FULL);
    EXPECT_EQ(drawnNodeLefts().size(), 1u);
    // Frees the node, so the next case counts only its own.
    n.setStatus(0);
  }
  // Zoomed out, world positions are scaled to view units first.
  editor.db.setZoomLevel(2);
  // Zoom level 2 divides positions by 4: 3000 becomes 750 and is near, while 3616 becomes exactly
  // 904, the excluded limit.
  Record far = build.node(3000, 100);
  EXPECT_TRUE(isElementNearView(editor, far));
  far.setX(3616);
  EXPECT_FALSE(isElementNearView(editor, far));
}

TEST_F(PaintDriverTest, WireEndAndTallTotemPoleCountAsNear) {
  Record a = build.node(-5000, 100), b = build.node(100, 100);
  Record w = build.wire(ET_DATA_WIRE, a, 1, -4968, 116, b, 1, 100, 116);
  EXPECT_TRUE(isElementNearView(editor, w));
  // The wire starts far to the left and was near only because of its other end. For a wire the
  // width field places that end, so this change takes it out of reach too.
  w.setWidth(-4000);
  EXPECT_FALSE(isElementNearView(editor, w));
  Record pole = build.node(100, 1200, 20, test::Layout::GrowUp);  // last ring at y 1216 - 19 * 42 = 418
  EXPECT_TRUE(isElementNearView(editor, pole));
  // With 5 rings the top one is at 1216 - 4 * 42 = 1048, still below the limit of 604.
  pole.setRingCount(5);
  EXPECT_FALSE(isElementNearView(editor, pole));
}

TEST_F(PaintDriverTest, FrameDecorationsAfterAFullRepaint) {
  paint(REDRAW_FULL);
  EXPECT_TRUE(surface.of(DrawOp::FrameText).empty());  // the file name still reads "*.zuv"
  const auto lines = surface.of(DrawOp::Line);
  // Two axes through the origin, each reaching 15000 both ways, then five lines that start and end
  // at (0, 15000).
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ((std::array{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}), (std::array{-15000, 0, 15000, 0}));
  EXPECT_EQ((std::array{lines[1].x1, lines[1].y1, lines[1].x2, lines[1].y2}), (std::array{0, -15000, 0, 15000}));
  EXPECT_EQ((std::array{lines[2].x1, lines[2].y1}), (std::array{0, 15000}));
  EXPECT_EQ((std::array{lines[6].x2, lines[6].y2}), (std::array{0, 15000}));
  for (const DrawCall& c : lines) EXPECT_EQ(c.pen, paintResources().penGrid);

  editor.currentFileName = "*.zuv";
  paint(REDRAW_FULL);
  EXPECT_TRUE(surface.of(DrawOp::FrameText).empty());
  editor.currentFileName = "/home/u/" + std::string(300, 'd') + ".zuv";
  paint(REDRAW_FULL);
  const auto names = surface.of(DrawOp::FrameText);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ((Point{names[0].x1, names[0].y1}), (Point{180, 24}));
  // The path has 313 characters and is cut to 254.
  EXPECT_EQ(names[0].text.size(), 254u);
  EXPECT_EQ(names[0].frameStyle.background, TextBackground::Transparent);
  paint(REDRAW_DRAW);
  EXPECT_TRUE(surface.of(DrawOp::FrameText).empty());
}

TEST_F(PaintDriverTest, SelectionRectangleWhileDragging) {
  editor.edit.editMode = EM_RECT_DRAGGING;
  // The rectangle is given with its left edge right of its right edge, as when dragging leftwards.
  // It must be drawn with the edges in order, without the stored one having to be sorted first.
  editor.edit.selectionRect = {300, 50, 100, 250};
  paint(REDRAW_FULL);
  auto rects = surface.of(DrawOp::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ((std::array{rects[0].x1, rects[0].y1, rects[0].x2, rects[0].y2}), (std::array{100, 50, 300, 250}));
  EXPECT_EQ(rects[0].brush, Brush::hollow());
  paint(REDRAW_ERASE);
  rects = surface.of(DrawOp::Rectangle);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].brush, Brush::white());
}

TEST_F(PaintDriverTest, ElementFontFollowsTheStatusBits) {
  const PaintResources& res = paintResources();
  struct Case {
    uint8_t status;
    Font font;
  } cases[] = {{0x21, res.fontX1}, {0x29, res.fontX15}, {0x31, res.fontX2}, {0x39, res.fontX4}};
  Record n = build.node(100, 100, 1, test::Layout::Concentric, "label");
  // Bits 0x08 and 0x10 together select one of four fonts; 0x20 stays set throughout so that the
  // label is shown.
  for (const Case& c : cases) {
    n.setStatus(c.status);
    paint(REDRAW_FULL);
    ASSERT_NE(surface.findText("label"), nullptr);
    EXPECT_EQ(surface.findText("label")->font, c.font);
  }
  EXPECT_EQ(res.fontX1, (Font{FontFace::CourierNew, 11, true}));
  EXPECT_EQ(res.fontX4, (Font{FontFace::ArialBold, 48, false}));
}

TEST_F(PaintDriverTest, PointerReadoutShowsMagnitudesAndNegativesInRed) {
  struct Case {
    int32_t x, y;
    const char *xText, *yText;
    bool xRed, yRed;
  } cases[] = {
      {-25, 40, "X=     25", "Y=     40", true, false},
      {70000, 0, "X=  70000", "Y=      0", false, false},  // positive as a 16-bit value
      {40000, -32768, "X=  25536", "Y=  32768", true, true},  // negative as a 16-bit value
  };
  // The sign is judged on the low 16 bits. 40000 becomes 40000 - 65536 = -25536 and is shown as
  // 25536 in red. 70000 becomes 4464, which is positive, so the full number is shown in black. For
  // -32768 the magnitude 32768 no longer fits a signed 16-bit value, so it needs a wider type.
  for (const Case& c : cases) {
    surface.clear();
    drawPointerReadout(surface, c.x, c.y);
    const auto texts = surface.of(DrawOp::FrameText);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, std::string(18, ' '));
    EXPECT_EQ((Point{texts[0].x1, texts[0].y1}), (Point{508, 24}));
    EXPECT_EQ(texts[1].text, c.xText);
    EXPECT_EQ(texts[1].frameStyle.color, c.xRed ? kRed : kBlack);
    EXPECT_EQ(texts[1].frameStyle.background, TextBackground::Opaque);
    EXPECT_EQ((Point{texts[2].x1, texts[2].y1}), (Point{565, 24}));
    EXPECT_EQ(texts[3].text, c.yText);
    EXPECT_EQ(texts[3].frameStyle.color, c.yRed ? kRed : kBlack);
  }
}

TEST_F(PaintDriverTest, FocusedElementIsBroughtIntoViewAndFlashedOnce) {
  Record n = build.node(5000, 5000);
  editor.db.setZoomLevel(3);
  editor.view.focusElement = n;
  paint(REDRAW_DRAW);  // the re-centred view needs the full pass
  EXPECT_EQ(editor.db.zoomLevel(), 0);
  // The view is 600 wide at zoom level 0, so centring on the node's centre, 5016, puts the left
  // edge 300 before it.
  EXPECT_EQ(editor.view.viewLeft, 5016 - 300);
  EXPECT_EQ(surface.of(DrawOp::InvertEllipse).size(), 1u);
  EXPECT_FALSE(editor.view.focusElement);
  paint(REDRAW_FULL);
  // The focus was consumed by the first paint, so the node is now drawn without the flash.
  EXPECT_TRUE(surface.of(DrawOp::InvertEllipse).empty());
}

}  // namespace
}  // namespace zuv
