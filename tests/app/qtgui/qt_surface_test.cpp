// SPDX-License-Identifier: MIT
// Whole pictures through the Qt surface: pixel-exact shapes, inversion and erasing, zoom
// scaling, texts and the frame strip.
#include <gtest/gtest.h>

#include <QImage>

#include "app/qtgui/qt_surface.h"
#include "app/qtgui/windows1252.h"
#include "platform/scaled_surface.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

// Drawing calls go through QtSurface into in-memory images, and the tests read the pixels back.
// The first tests call the surface directly; the diagram tests build records in an Editor and let
// paintDiagram make the calls, at times through a ScaledSurface in front of the device surface.
// Each diagram paint follows a choice of what to redraw, made through redrawState or
// drawInFullOnNextPaint. Positions are often judged by the bounds of the non-white pixels, which
// only works on a canvas that started white. RGB32 pixels read back with alpha 0xFF, so the
// expected colours carry it too.
constexpr QRgb kWhitePixel = 0xFFFFFFFF, kBlackPixel = 0xFF000000;

// The bounding rectangle of the pixels that are not white.
QRect inkBounds(const QImage& image) {
  // A null rectangle united with a pixel gives just that pixel, so the bounds grow from nothing
  // and an all-white image returns a rectangle equal to QRect().
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhitePixel) r |= QRect(x, y, 1, 1);
  return r;
}

class QtSurfaceTest : public ::testing::Test {
 protected:
  QtSurfaceTest() : image(200, 150, QImage::Format_RGB32) {
    // Text drawing needs Qt's GUI application object, so it must exist before a test selects a
    // font.
    ensureGuiApplication();
    image.fill(Qt::white);
  }
  QImage image;
};

TEST_F(QtSurfaceTest, ShapesCoverTheirBoxWithoutTheRightAndBottomEdges) {
  QtSurface s(image);
  s.selectBrush(Brush::solid(rgb(0, 128, 255)));
  s.ellipse(20, 20, 52, 52);
  // The box from 20 to 52 covers pixels 20 to 51, which is 32 each way. The outline lies inside
  // it, so the black pixels checked below are at 20 and 51, not 52.
  EXPECT_EQ(inkBounds(image), QRect(20, 20, 32, 32));
  EXPECT_EQ(image.pixel(36, 36), 0xFF0080FF);  // red in the low byte of the colour value
  EXPECT_EQ(image.pixel(20, 36), kBlackPixel);
  EXPECT_EQ(image.pixel(51, 36), kBlackPixel);
  EXPECT_EQ(image.pixel(36, 20), kBlackPixel);
  image.fill(Qt::white);
  s.selectBrush(Brush::hollow());
  s.rectangle(10, 10, 20, 15);
  EXPECT_EQ(inkBounds(image), QRect(10, 10, 10, 5));
  // With a hollow brush only the outline is drawn, so the middle keeps the white it had.
  EXPECT_EQ(image.pixel(15, 12), kWhitePixel);
  image.fill(Qt::white);
  s.selectPen(Pen{7, kBlack});
  s.moveTo(50, 50);
  s.lineTo(150, 50);
  // A pen 7 wide adds its width across the line, so a horizontal line inks 7 rows. The width is
  // not checked, because it depends on how the line ends are drawn.
  EXPECT_EQ(inkBounds(image).height(), 7);
}

TEST_F(QtSurfaceTest, AClearedCanvasIsFilledBeforeItsFirstShapeOrWhenNothingIsDrawn) {
  image.fill(Qt::red);
  {
    QtSurface s(image);
    s.clearCanvas(kWhite);
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u);  // not yet: the first shape or batch clears
    s.selectBrush(Brush::solid(kBlack));
    s.rectangle(20, 30, 40, 50);
  }
  // The ink is only the 20 by 20 rectangle, so the red around it was replaced by white before the
  // shape was drawn and not after, which would have wiped the shape.
  EXPECT_EQ(inkBounds(image), QRect(20, 30, 20, 20));
  image.fill(Qt::red);
  {
    // With no shape to trigger the clearing, it has to happen by the time the surface is destroyed
    // at the end of this block. Otherwise the red would count as ink over the whole image.
    QtSurface s(image);
    s.clearCanvas(kWhite);
  }
  EXPECT_EQ(inkBounds(image), QRect());
}

TEST_F(QtSurfaceTest, InvertingTwiceAndRedrawingInWhiteRestoreEveryPixel) {
  QtSurface s(image);
  s.selectBrush(Brush::solid(rgb(200, 30, 60)));
  s.ellipse(30, 30, 90, 80);
  s.setTextBackground(TextBackground::Transparent);
  s.selectFont(Font{FontFace::CourierNew, 11, true});
  s.text(95, 40, "node_label");
  // copy() makes a deep copy, so the drawing that follows cannot change the reference.
  const QImage drawn = image.copy();
  s.invertEllipse(40, 40, 100, 100);
  // Each channel becomes 255 minus itself: 200 gives 55 (0x37), 30 gives 225 (0xE1) and 60 gives
  // 195 (0xC3). Doing this twice gives the first value back, which is why the inversions come in
  // pairs.
  EXPECT_EQ(image.pixel(60, 60), 0xFF37E1C3u);  // complement of (200, 30, 60)
  s.invertEllipse(40, 40, 100, 100);
  s.invertRectangle(0, 0, 70, 70);
  s.invertRectangle(0, 0, 70, 70);
  EXPECT_EQ(image, drawn);
  // Drawing the same shapes with the erase pass's white pen, brush and text restores white.
  s.selectPen(Pen{3, kWhite});
  // The brush has to be white as well as the pen: the pen covers only the outline, and the
  // coloured inside of the ellipse would stay.
  s.selectBrush(Brush::white());
  s.setTextColor(kWhite);
  s.ellipse(30, 30, 90, 80);
  s.text(95, 40, "node_label");
  EXPECT_TRUE(inkBounds(image).isEmpty());
}

TEST_F(QtSurfaceTest, ErasePassWipesWhatTheDrawPassDrew) {
  test::FakeHost host;
  Editor editor(host);
  test::DiagramBuilder build(editor.db);
  onViewSize(editor, 400, 300);
  editor.db.setDisplayPrefs(0x01);
  Record a = build.node(40, 40, 3, test::Layout::Concentric, "concentric");
  a.setFunctionKind(1);
  a.setStyleFlags(0x10);
  Record b = build.node(260, 200, 3, test::Layout::GrowUp, "pole");
  b.setFunctionKind(2);
  b.setKindFlags(0x04);
  Record c = build.clone(a, 150, 40, "clone");
  QImage canvas(400, 300, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QtSurface s(canvas);
  for (Record r : {a, b, c}) scheduleDraw(editor, r);
  editor.redraw.redrawState = REDRAW_DRAW;
  paintDiagram(editor, s);
  // Without this check a draw pass that drew nothing would let the erase check below succeed.
  EXPECT_FALSE(inkBounds(canvas).isEmpty());
  // The same three records are queued for erasing, unchanged since they were drawn, so the second
  // pass must whiten every pixel the first one inked.
  for (Record r : {a, b, c}) scheduleErase(editor, r);
  editor.redraw.redrawState = REDRAW_ERASE;
  paintDiagram(editor, s);
  EXPECT_TRUE(inkBounds(canvas).isEmpty()) << inkBounds(canvas).x() << "," << inkBounds(canvas).y();
}

// A repaint of a region clears it and draws there exactly what a full repaint on a cleared
// picture draws (with the shapes' bands on worker threads or not), and leaves every pixel
// outside it as it was.
TEST_F(QtSurfaceTest, ARegionRepaintEqualsAFullRepaintInsideAndKeepsThePictureOutside) {
  test::FakeHost host;
  Editor editor(host);
  test::DiagramBuilder build(editor.db);
  onViewSize(editor, 400, 300);
  Record a = build.node(40, 40, 3, test::Layout::Concentric, "a label longer than the node");
  a.setKindFlags(0x04);
  Record b = build.node(260, 200, 3, test::Layout::GrowUp, "pole");
  // The wire runs from the middle of the right side of the first node's 32-unit box (40 + 32, 40 +
  // 16) to the middle of the left side of the second (260, 200 + 16).
  build.wire(ET_SIGNAL_WIRE, a, 1, 72, 56, b, 1, 260, 216);
  auto full = [&](QImage& picture) {
    QtSurface s(picture);
    editor.redraw.redrawState = REDRAW_FULL;
    paintDiagram(editor, s);
  };
  // The reference picture is painted once, before the worker count is set, and both worker counts
  // below are compared with it.
  QImage fresh(400, 300, QImage::Format_RGB32);
  fresh.fill(Qt::white);
  full(fresh);
  // The first box cuts through node a, whose rings reach beyond its own box, and through the wire,
  // so shapes must be clipped at its edges. The second, separate box holds the other end of the
  // wire.
  PictureRegion region(PictureBox{30, 50, 150, 120});
  region.add(PictureBox{250, 150, 330, 260});
  for (int workers : {0, 3}) {
    SCOPED_TRACE(workers);
    QtSurface::setBandWorkers(workers);
    QImage picture(400, 300, QImage::Format_RGB32);
    // Red appears in neither the background nor the expected drawing's surroundings, so it shows
    // both faults at once: red left inside means the region was not cleared, and anything else
    // outside means drawing spilled over.
    picture.fill(Qt::red);
    {
      QtSurface s(picture);
      // The region must be set before the paint, since it limits what the paint may touch.
      ASSERT_TRUE(s.repaintOnly(region));
      editor.redraw.redrawState = REDRAW_FULL;
      paintDiagram(editor, s);
    }
    int inside = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) {
        // Boxes exclude their right and bottom edges, so this one stands for the single pixel at
        // x, y.
        if (region.meets(PictureBox{x, y, x + 1, y + 1})) {
          ASSERT_EQ(picture.pixel(x, y), fresh.pixel(x, y)) << x << "," << y;
          // The comparison adds 0 or 1, so this counts the inked pixels in the region. Two blank
          // areas would also be equal, hence the minimum below.
          inside += fresh.pixel(x, y) != kWhitePixel;
        } else {
          ASSERT_EQ(picture.pixel(x, y), 0xFFFF0000u) << x << "," << y;
        }
      }
    EXPECT_GT(inside, 50) << "the region holds some of the drawing";
  }
  // The worker count is static, so 3 would otherwise stay in force for the tests that follow.
  QtSurface::setBandWorkers(-1);
}

// What a pass draws is reported as a few boxes that hold every pixel it wrote: a long
// diagonal wire piece by piece, not as its whole bounding box.
TEST_F(QtSurfaceTest, APassReportsTheBoxesItWroteIn) {
  test::FakeHost host;
  Editor editor(host);
  test::DiagramBuilder build(editor.db);
  onViewSize(editor, 400, 300);
  Record a = build.node(10, 10);
  Record b = build.node(350, 250);
  Record w = build.wire(ET_SIGNAL_WIRE, a, 1, 42, 26, b, 1, 350, 266);
  QImage picture(400, 300, QImage::Format_RGB32);
  picture.fill(Qt::white);
  QtSurface s(picture);
  // Only the wire is queued, not its two nodes, so the region reported is about the wire.
  scheduleDraw(editor, w);
  editor.redraw.redrawState = REDRAW_DRAW;
  paintDiagram(editor, s);
  const std::optional<PictureRegion> drawn = s.drawnRegion();
  ASSERT_TRUE(drawn);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x)
      if (picture.pixel(x, y) != kWhitePixel)
        ASSERT_TRUE(drawn->meets(PictureBox{x, y, x + 1, y + 1})) << x << "," << y;
  // The limit is 30,000 pixels. The wire's bounding box, 42 to 350 by 26 to 266, is 308 by 240 or
  // 73,920, so reporting it whole would fail.
  EXPECT_LT(drawn->area(), 400 * 300 / 4);
}

TEST_F(QtSurfaceTest, ZoomLevelsScaleThePictureByPowersOfTwo) {
  test::FakeHost host;
  Editor editor(host);
  test::DiagramBuilder build(editor.db);
  build.node(64, 64, 3);  // outermost ring (48, 48) to (112, 112), 64 units wide
  onViewSize(editor, 600, 600);
  editor.view.viewLeft = editor.view.viewTop = 0;
  // Positions and sizes are divided by 2 to the power of the zoom. Left edge 48 and width 64
  // become 192 and 256 at zoom -2, and 3 and 4 at zoom 4; zoomed out, the outline stays inside the
  // box and adds nothing.
  struct Case {
    int zoom, left, size;
  } cases[] = {
      // Zoomed in, the pen widens with the picture (4 and 2 pixels), half of it outside.
      {-2, 192 - 2, 256 + 4}, {-1, 96 - 1, 128 + 2}, {0, 48, 64}, {1, 24, 32}, {2, 12, 16}, {3, 6, 8}, {4, 3, 4}};
  for (const Case& c : cases) {
    editor.db.setZoomLevel(int8_t(c.zoom));
    onViewSize(editor, 600, 600);
    QImage canvas(600, 600, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QtSurface s(canvas);
    drawInFullOnNextPaint(editor);
    paintDiagram(editor, s);
    // The world axes run along row and column 0; the node is what lies inside.
    const QRect node = inkBounds(canvas.copy(2, 2, 598, 598)).translated(2, 2);
    EXPECT_EQ(node.left(), c.left) << c.zoom;
    EXPECT_EQ(node.width(), c.size) << c.zoom;
    EXPECT_EQ(canvas.pixel(300, 0), 0xFFC0C0C0) << c.zoom;  // the x axis in grid grey
  }
}

TEST_F(QtSurfaceTest, AScaledSurfaceDrawsAtDeviceResolutionWhileTheViewStaysLogical) {
  test::FakeHost host;
  Editor editor(host);
  test::DiagramBuilder build(editor.db);
  build.node(64, 64, 3);  // outermost ring (48, 48) to (112, 112)
  // The expected values are 48 and 64 times the ratio, divided by 2 to the power of the zoom.
  // Ratio 3 at zoom 2 is a factor of 0.75, giving 36 and 48, and the outline adds nothing there
  // because the picture is not enlarged.
  struct Case {
    double ratio;
    int zoom, left, size;
  } cases[] = {
      // The one-unit pen widens with the picture (2 pixels), half of it outside.
      {2.0, 0, 96 - 1, 128 + 2}, {2.0, 1, 48, 64}, {1.5, 0, 72 - 1, 96 + 2}, {3.0, 2, 36, 48}, {1.0, 0, 48, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", zoom " << c.zoom);
    editor.db.setZoomLevel(int8_t(c.zoom));
    editor.view.viewLeft = editor.view.viewTop = 0;
    onViewSize(editor, 300, 300);
    const ScaledSurface::Scale scale = ScaledSurface::fromDevicePixelRatio(c.ratio);
    QImage canvas(int(300 * c.ratio), int(300 * c.ratio), QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QtSurface device(canvas);
    // The ratio is passed on as a fraction of whole numbers, as 1.25 becomes 5/4 below, so scaling
    // works on integers.
    ScaledSurface s(device, scale.numerator, scale.denominator);
    drawInFullOnNextPaint(editor);
    paintDiagram(editor, s);
    const QRect node = inkBounds(canvas.copy(4, 4, canvas.width() - 4, canvas.height() - 4)).translated(4, 4);
    EXPECT_EQ(node.left(), c.left);
    EXPECT_EQ(node.width(), c.size);
    EXPECT_EQ(s.mapping(), viewMapping(editor));  // the callers see the view's own mapping
    // The view is still 300 wide at every ratio: only the canvas has grown to device pixels.
    EXPECT_EQ(editor.view.viewRight, 300);
  }
  EXPECT_EQ(ScaledSurface::fromDevicePixelRatio(1.25).numerator, 5);
  EXPECT_EQ(ScaledSurface::fromDevicePixelRatio(1.25).denominator, 4);
  // Ratios below one and infinity (1.0 / 0.0) fall back to no scaling.
  EXPECT_TRUE(ScaledSurface::fromDevicePixelRatio(0.5).isOne());
  EXPECT_TRUE(ScaledSurface::fromDevicePixelRatio(1.0 / 0.0).isOne());
}

// A node's "public" or "extern" tag and its label, drawn with the real fonts, keep at least
// one white column between them at every zoom and device ratio the window draws at.
TEST_F(QtSurfaceTest, VisibilityTagNeverTouchesTheLabel) {
  test::FakeHost host;
  Editor editor(host);
  test::DiagramBuilder build(editor.db);
  Record totem = build.node(40, 40, 2, test::Layout::GrowDown, "timer_isr");
  Record single = build.node(40, 140, 1, test::Layout::Concentric, "extern_fn");
  totem.setFunctionKind(2);
  const struct Case {
    double ratio;
    int zoom;
  } cases[] = {{1.0, -2}, {1.0, -1}, {1.0, 0}, {1.0, 1}, {1.5, 0}, {2.0, 0}, {2.0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", zoom " << c.zoom);
    editor.db.setZoomLevel(int8_t(c.zoom));
    editor.view.viewLeft = editor.view.viewTop = 0;
    onViewSize(editor, 800, 800);
    // Paints both nodes with the given kind flags on a fresh canvas. Two pictures that differ only
    // in these flags differ only where a tag was drawn, which is how the tag is told from the
    // rest.
    auto picture = [&](uint8_t totemFlags, uint8_t singleFlags) {
      totem.setKindFlags(totemFlags);
      single.setKindFlags(singleFlags);
      const ScaledSurface::Scale scale = ScaledSurface::fromDevicePixelRatio(c.ratio);
      QImage canvas(int(800 * c.ratio), int(800 * c.ratio), QImage::Format_RGB32);
      canvas.fill(Qt::white);
      QtSurface device(canvas);
      ScaledSurface s(device, scale.numerator, scale.denominator);
      editor.redraw.redrawState = REDRAW_FULL;
      paintDiagram(editor, s);
      return canvas;
    };
    const QImage bare = picture(0, 0), tagged = picture(0x04, 0x06);
    for (Record node : {totem, single}) {
      // Device rows and columns of the node's ring 1 and the label beside it.
      const double unit = c.ratio / double(1 << (c.zoom + 2)) * 4;
      const int top = int((node.y() - 12) * unit), bottom = int((node.y() + 32) * unit);
      const int ringRight = int((node.x() + 32) * unit);
      int tagRight = -1, labelLeft = bare.width();
      for (int y = std::max(top, 1); y < bottom; ++y)
        for (int x = 1; x < bare.width(); ++x) {
          if (bare.pixel(x, y) != tagged.pixel(x, y)) tagRight = std::max(tagRight, x);
          // Only ink to the right of the ring counts as label, or the ring itself would be taken
          // for its left edge.
          if (x > ringRight && bare.pixel(x, y) != kWhitePixel) labelLeft = std::min(labelLeft, x);
        }
      // If no pixel differed, tagRight would still be -1 and the check below would hold without a
      // tag.
      ASSERT_GE(tagRight, 0) << "the tag is drawn";
      // The added one demands a free column: a tag ending in column 80 needs the label to start at
      // 82 or later.
      EXPECT_LT(tagRight + 1, labelLeft) << node.label();
    }
  }
}

TEST_F(QtSurfaceTest, TextCellStartsAtItsTopLeftAndFrameTextGoesToTheStrip) {
  QImage strip(700, 40, QImage::Format_RGB32);
  strip.fill(Qt::white);
  // The strip's origin is row 10 of the frame, so a frame position is 10 rows higher in the strip.
  // That is why the readout's top is compared with 24 - 10 below.
  QtSurface s(image, &strip, QPoint(0, 10));
  s.setTextBackground(TextBackground::Transparent);
  s.selectFont(Font{FontFace::Arial, 16, false});
  s.text(20, 30, "Hg");
  const QRect ink = inkBounds(image);
  EXPECT_GE(ink.top(), 30);
  EXPECT_LE(ink.top(), 34);
  EXPECT_GE(ink.left(), 20);
  EXPECT_LT(ink.bottom(), 30 + 20);
  // The carriage return and line feed together count as one line break, so the text has three
  // lines and not four.
  EXPECT_EQ(s.measureMultiLineText("a\r\nb\nc").height, 3 * s.measureMultiLineText("a").height);

  drawPointerReadout(s, -25, 7);
  const QRect readout = inkBounds(strip);
  EXPECT_GE(readout.left(), 508);
  EXPECT_GE(readout.top(), 24 - 10);
  bool red = false;
  for (int x = 508; x < 565; ++x)
    for (int y = 0; y < 40; ++y) red = red || strip.pixel(x, y) == 0xFFFF0000;
  EXPECT_TRUE(red);
}

TEST_F(QtSurfaceTest, ShapesCutByTheImageEdgeKeepTheirPixels) {
  // Whole shapes take a cached fast path; shapes crossing the edge are drawn row by row.
  QImage whole(300, 300, QImage::Format_RGB32), cut(300, 300, QImage::Format_RGB32);
  whole.fill(Qt::white);
  cut.fill(Qt::white);
  const int shift = 150;
  // The second pass draws the same things 150 pixels further left. The text then starts at -10 and
  // is cut by the left edge, while in the first pass it lies whole at 140.
  for (int pass = 0; pass < 2; ++pass) {
    QtSurface s(pass == 0 ? whole : cut);
    const int dx = pass == 0 ? 0 : -shift;
    for (int size : {5, 32, 48, 64, 97}) {
      s.selectBrush(Brush::solid(rgb(0, 200, 0)));
      s.selectPen(Pen{1, kBlack});
      s.ellipse(160 + dx, 10 + 2 * size, 160 + size + dx, 10 + 3 * size);
      s.selectPen(Pen{3, kRed});
      s.ellipse(200 + dx, size, 200 + size + dx, 2 * size);
      s.selectFont(Font{FontFace::Arial, 16, false});
      s.text(140 + dx, 250 + size / 4, "Wg");
    }
  }
  // Column 150 of the first picture corresponds to column 0 of the second, so the halves must
  // match, including the rest of the cut text.
  EXPECT_EQ(whole.copy(shift, 0, 150, 300), cut.copy(0, 0, 150, 300));
}

TEST_F(QtSurfaceTest, ExtremeRecordFieldsPaintWithoutFault) {
  test::FakeHost host;
  Editor editor(host);
  test::DiagramBuilder build(editor.db);
  onViewSize(editor, 320, 200);
  const int32_t extremes[] = {INT32_MIN, -100000, -1, 0, 7, 100000, INT32_MAX};
  for (int32_t v : extremes) {
    // The negation is done unsigned because negating INT32_MIN as a signed number would overflow.
    const int32_t w = int32_t(0u - uint32_t(v));  // the opposite extreme, wrapping at INT32_MIN
    Record a = build.node(0, 50, 255, test::Layout::Concentric, std::string(63, 'W'));
    a.setX(v);
    a.setCenterX(w);
    a.setWidth(v);
    a.setRingRadiusStep(v);
    a.setFunctionKind(2);
    a.setStyleFlags(0x10);
    Record b = build.node(50, 0, 255, test::Layout::GrowDown, "pole");
    b.setY(v);
    b.setRingStepX(v);
    b.setRingStepY(v);
    b.setHeight(v);
    // The cast keeps the low 16 bits, so -100000 becomes 31072 and INT32_MIN becomes 0.
    b.setLabelOffsetX(int16_t(v));
    Record c = build.clone(a, 0, 0);
    c.setX(v);
    c.setCenterY(w);
    c.setRootLink(b.link());
    Record wire = build.wire(ET_SYNC_WIRE, b, 1, 0, 0, a, 1, 0, 0);
    wire.setX(v);
    wire.setWidth(w);
    wire.setCenterY(v);
  }
  editor.db.setDisplayPrefs(0x01);
  editor.db.setScrollPrefs(0x08);  // draw every element, near or not
  // Besides the limits of the zoom range, the two ends of int8_t are tried, as a stored level may
  // hold any value of that type.
  for (int zoom : {kMinZoomLevel, 0, kMaxZoomLevel, -128, 127}) {
    editor.db.setZoomLevel(int8_t(zoom));
    QImage canvas(320, 200, QImage::Format_RGB32);
    QtSurface s(canvas);
    drawInFullOnNextPaint(editor);
    paintDiagram(editor, s);
  }
  // No pixel is compared, so the canvas needs no filling: the test passes by getting here without
  // a crash.
  SUCCEED();
}

TEST(Windows1252, ConvertsAtTheEdge) {
  EXPECT_EQ(fromWindows1252("\x95 \x80\xe9"), QString::fromUtf8("\u2022 \u20ac\u00e9"));
  // The last character has no Windows-1252 code and turns into a question mark, while the bullet
  // and the accented letter become one byte each.
  EXPECT_EQ(toWindows1252(QString::fromUtf8("\u2022\u00e9\u4e00")), "\x95\xe9?");
}

}  // namespace
}  // namespace zuv
