// SPDX-License-Identifier: MIT
// Drawing in bands leaves exactly the pixels of drawing the whole canvas at once: shapes
// drawn onto rows windows of a raster band by band, batches drawn by worker threads while
// they are recorded (shapes where bands meet, far beyond the canvas, workers that catch up
// and sleep), and a whole crowded diagram.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/qtgui/device_shapes.h"
#include "app/qtgui/glyph_cache.h"
#include "app/qtgui/qt_surface.h"
#include "session/repaint.h"
#include "support/diagram_builder.h"
#include "support/showcase_diagram.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

constexpr int kWidth = 240, kHeight = 180;

// Shapes of every kind with random pens, brushes, fonts and places, many of them reaching
// past the canvas; the same seed draws the same shapes.
void drawShapes(Surface& s, unsigned seed, int count) {
  std::mt19937 random(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  auto colour = [&] { return rgb(uint8_t(pick(0, 255)), uint8_t(pick(0, 255)), uint8_t(pick(0, 255))); };
  auto x = [&] { return pick(-60, kWidth + 60); };
  auto y = [&] { return pick(-60, kHeight + 60); };
  const FontFace faces[] = {FontFace::CourierNew, FontFace::Arial, FontFace::ArialBold, FontFace::TimesNewRoman};
  for (int i = 0; i < count; ++i) {
    s.selectPen(Pen{pick(0, 3) == 0 ? pick(2, 9) : 1, colour()});
    s.selectBrush(pick(0, 2) == 0 ? Brush::hollow() : Brush::solid(colour()));
    switch (pick(0, 9)) {
      case 0: {
        const int l = x(), t = y();
        s.ellipse(l, t, l + pick(1, 90), t + pick(1, 90));
        break;
      }
      case 1: {
        const int l = x(), t = y();
        s.rectangle(l, t, l + pick(1, 90), t + pick(1, 90));
        break;
      }
      case 2:
        s.moveTo(x(), y());
        s.lineTo(x(), y());
        break;
      case 3:
        // Far beyond the canvas, past 32-bit device co-ordinates at the larger factors.
        s.moveTo(pick(-2000000000, 2000000000), pick(-5000, 5000));
        s.lineTo(x(), y());
        break;
      case 4: {
        std::array<Point, 7> p;
        for (Point& q : p) q = {x(), y()};
        s.bezier(p);
        break;
      }
      case 5:
        s.selectFont(Font{faces[pick(0, 3)], pick(8, 30), false});
        s.setTextColor(colour());
        s.setTextBackground(pick(0, 1) ? TextBackground::Opaque : TextBackground::Transparent);
        s.setBackgroundColor(colour());
        s.text(x(), y(), "Band\xe9 text_42");
        break;
      case 6:
        s.selectFont(Font{faces[pick(0, 3)], pick(8, 24), false});
        s.multiLineText(x(), y(), "first line\r\nsecond\nthird??", pick(0, 1) ? TextAlign::Right : TextAlign::Left);
        break;
      case 7: {
        const int l = x(), t = y();
        s.invertEllipse(l, t, l + pick(1, 80), t + pick(1, 80));
        break;
      }
      case 8: {
        const int l = x(), t = y();
        s.invertRectangle(l, t, l + pick(1, 80), t + pick(1, 80));
        break;
      }
      case 9: {
        const int l = pick(-1500000000, 1500000000), t = y();
        s.rectangle(l, t, int(std::min<int64_t>(int64_t(l) + pick(1, 2000000000), INT32_MAX)), t + pick(1, 40));
        break;
      }
    }
  }
}

// "" when the pictures are the same, else how many pixels differ and where the first is.
std::string difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  int count = 0, fx = -1, fy = -1;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0) fx = x, fy = y;
  if (count == 0) return "";
  return std::to_string(count) + " pixels differ, the first at (" + std::to_string(fx) + ", " + std::to_string(fy) + ")";
}

QImage blank(int width = kWidth, int height = kHeight) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// World-to-device factors of the zoom levels and of printing.
const SurfaceMapping kMappings[] = {{1, 1, 0, 0}, {4, 1, 100, 50}, {1, 2, -30, -20}, {3, 7, 0, 0}};

// Sets the workers a batch is drawn by for a scope.
class BandWorkers {
 public:
  explicit BandWorkers(int workers) { QtSurface::setBandWorkers(workers); }
  ~BandWorkers() { QtSurface::setBandWorkers(-1); }
};

QImage drawn(const SurfaceMapping& mapping, unsigned seed, int count, bool batch) {
  QImage image = blank();
  QtSurface s(image);
  s.setMapping(mapping);
  if (batch) s.beginBatch();
  drawShapes(s, seed, count);
  if (batch) s.endBatch();
  return image;
}

TEST(BandedDrawing, RowsWindowsDrawnOneByOneGiveTheWholePicture) {
  ensureGuiApplication();
  std::mt19937 random(3);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::vector<DeviceShape> shapes;
  std::vector<std::array<double, 14>> curves(200);
  for (int i = 0; i < 600; ++i) {
    DeviceShape shape;
    shape.kind = DeviceShape::Kind(pick(0, 6));
    shape.pen = pick(0, 3) == 0 ? pick(2, 12) : 1;
    shape.pixel = 0xFF000000u | uint32_t(pick(0, 0xFFFFFF));
    shape.fill = 0xFF000000u | uint32_t(pick(0, 0xFFFFFF));
    shape.filled = pick(0, 1);
    shape.box = {pick(-40, kWidth + 40), pick(-40, kHeight + 40), pick(-40, kWidth + 40), pick(-40, kHeight + 40)};
    if (shape.kind == DeviceShape::Kind::Curve) {
      std::array<double, 14>& c = curves[size_t(i % 200)];
      for (size_t k = 0; k < 14; k += 2) c[k] = pick(-40, kWidth + 40), c[k + 1] = pick(-40, kHeight + 40);
      shape.curve = c.data();
    }
    if (shape.kind == DeviceShape::Kind::Text) {
      shape.glyphs = &glyphsFor(FontFace::Arial, pick(6, 40));
      shape.text = "Rows\xe9 window";
    }
    shapes.push_back(shape);
  }
  QImage whole = blank(), banded = blank();
  PixelRaster all(reinterpret_cast<uint32_t*>(whole.bits()), kWidth, kHeight, int(whole.bytesPerLine() / 4));
  for (const DeviceShape& shape : shapes) drawShape(all, shape);
  for (int rows : {1, 7, 45}) {
    banded.fill(Qt::white);
    PixelRaster raster(reinterpret_cast<uint32_t*>(banded.bits()), kWidth, kHeight, int(banded.bytesPerLine() / 4));
    for (int top = 0; top < kHeight; top += rows) {
      PixelRaster band = raster.rows(top, top + rows);
      for (const DeviceShape& shape : shapes) drawShape(band, shape);
    }
    EXPECT_EQ(difference(whole, banded), "") << "bands of " << rows << " rows";
  }
}

TEST(BandedDrawing, BatchesDrawnByWorkersWhileRecordedGiveTheWholePicture) {
  ensureGuiApplication();
  // Enough shapes that the workers start while the batch grows, and its storage has to
  // move under them.
  constexpr int kShapes = 6000;
  for (const SurfaceMapping& mapping : kMappings) {
    QImage expected;
    {
      BandWorkers none(0);
      expected = drawn(mapping, 11, kShapes, true);
      ASSERT_EQ(difference(expected, drawn(mapping, 11, kShapes, false)), "");
    }
    for (int workers : {1, 4}) {
      BandWorkers several(workers);
      // Twice: the second batch takes the bands the first one shared out.
      for (int round = 0; round < 2; ++round)
        EXPECT_EQ(difference(expected, drawn(mapping, 11, kShapes, true)), "")
            << workers << " workers, round " << round << ", factor " << mapping.numerator << "/" << mapping.denominator;
      // A small batch is drawn on this thread.
      EXPECT_EQ(difference(drawn(mapping, 12, 30, true), drawn(mapping, 12, 30, false)), "");
    }
  }
}

// Scenes with shapes at every row, so that some meet at every row where two bands meet
// (wherever the balancing puts them).
struct EdgeScene {
  const char* name;
  SurfaceMapping mapping;
  void (*draw)(Surface& s);
};

// Overlapping pairs of two colours straddling each row: in both bands the later one
// covers the earlier. Pens of 1 to 9 pixels, lines slanting across the row, inversions.
void overlapsAtEveryRow(Surface& s) {
  for (int y = -12; y < kHeight + 12; ++y) {
    const int x = (y * 37) % (kWidth - 60);
    const uint8_t c = uint8_t(y * 23);
    s.selectPen(Pen{1 + (y & 7) % 9, rgb(c, 0, 255 - c)});
    s.selectBrush(Brush::solid(rgb(255, c, 0)));
    s.rectangle(x, y - 6, x + 30, y + 7);
    s.selectBrush(Brush::solid(rgb(0, 255 - c, c)));
    s.ellipse(x + 12, y - 5, x + 47, y + 6);
    s.moveTo(x, y - 9);
    s.lineTo(x + 50, y + 9);
    s.selectPen(Pen{1, rgb(c, c, 0)});
    s.moveTo(x + 55, y);
    s.lineTo(x + 5, y + 1);
    s.bezier({{{x, y - 8}, {x + 20, y + 8}, {x + 40, y - 8}, {x + 60, y}, {x + 70, y + 9}, {x + 80, y - 9}, {x + 90, y}}});
    // Its top and bottom rows at its ends, on the curve: only the pen reaches past them.
    s.selectPen(Pen{2 + (y & 7), rgb(0, c, c)});
    s.bezier({{{x + 5, y}, {x + 15, y + 1}, {x + 25, y + 2}, {x + 35, y + 3}, {x + 45, y + 4}, {x + 55, y + 5}, {x + 65, y + 6}}});
    if (y % 5 == 0) s.invertRectangle(x + 3, y - 2, x + 40, y + 3);
    if (y % 7 == 0) s.invertEllipse(x + 20, y - 4, x + 52, y + 4);
  }
}

// Texts of every face from 6 to 40 pixels at every other row, opaque and transparent,
// their cells and glyphs reaching into the rows around them.
void textsAtEveryOtherRow(Surface& s) {
  const FontFace faces[] = {FontFace::CourierNew, FontFace::Arial, FontFace::ArialBold, FontFace::TimesNewRoman};
  int k = 0;
  for (int y = -30; y < kHeight + 4; y += 2) {
    for (int column = 0; column < 4; ++column, ++k) {
      s.selectFont(Font{faces[k % 4], 6 + k % 35, false});
      s.setTextColor(rgb(uint8_t(k * 41), uint8_t(k * 13), 90));
      s.setTextBackground(k % 3 ? TextBackground::Transparent : TextBackground::Opaque);
      s.setBackgroundColor(rgb(200, uint8_t(k * 7), 255));
      s.text(column * 60 - 10, y, "Wg\xe9|_j\xc5\xc7\xdd");
      s.multiLineText(column * 60 + 50, y, "ab\r\nQy", k % 2 ? TextAlign::Right : TextAlign::Left);
    }
    s.moveTo(0, y);
    s.lineTo(kWidth, y + 1);
  }
}

// Shapes whose boxes, ends or control points lie beyond 32-bit device co-ordinates (at
// four pixels a unit), from either side, that still cross the canvas or pass it by.
void beyondThirtyTwoBits(Surface& s) {
  for (int y = -5; y < kHeight / 4 + 5; ++y) {
    for (const int32_t far : {2000000000, -2000000000}) {
      const uint8_t c = uint8_t(y * 29 + (far > 0 ? 0 : 128));
      s.selectPen(Pen{1 + (y & 3), rgb(c, 40, 200)});
      s.selectBrush(y % 2 ? Brush::hollow() : Brush::solid(rgb(90, c, 30)));
      s.moveTo(far, y * 3);
      s.lineTo((y * 7) % 60, y + 2);
      s.moveTo(-far, far);
      s.lineTo(10 + (y * 11) % 40, y);
      s.rectangle(-far, y, far, y + 2);
      s.ellipse(std::min(-far, far), y - 1, std::max(-far, far), y + 1);
      s.ellipse((y * 5) % 50, std::min(-far, far), (y * 5) % 50 + 3, std::max(-far, far));
      s.bezier({{{far, y}, {20, y}, {30, y + 3}, {40, y}, {50, -far}, {far, far}, {(y * 3) % 60, y}}});
      s.text(-std::abs(far), y, "far left");
      s.text((y * 5) % 50, std::abs(far), "far below");
      s.invertRectangle((y * 3) % 40, std::min(-far, far), (y * 3) % 40 + 2, std::max(-far, far));
      s.moveTo(0, 0);
      s.lineTo(far, y);
    }
  }
}

// Wires as the diagram draws them: each curve twice, a wide white band and then the wire,
// the curves tall enough to reach many bands, some with one cubic beside the rows of a
// band the other reaches.
void tallCurvesDrawnTwice(Surface& s) {
  for (int i = 0; i < 400; ++i) {
    const int x = (i * 53) % kWidth, top = (i * 31) % (kHeight / 2) - 20, bottom = kHeight - (i * 17) % (kHeight / 2) + 20;
    const int middle = i % 3 ? (top + bottom) / 2 : top + 4;
    const std::array<Point, 7> p = {{{x, top}, {x + 40, top}, {x - 30, middle}, {x + 10, middle}, {x + 50, middle},
                                     {x - 40, bottom}, {x + 20, bottom}}};
    s.selectPen(Pen{5 + i % 4, kWhite});
    s.bezier(p);
    s.selectPen(Pen{1 + i % 2, rgb(uint8_t(i * 37), uint8_t(i * 11), 160)});
    s.bezier(p);
  }
}

// The scene drawn three times, shifted sideways: enough shapes for the workers to start.
// The canvas is cleared first as the window does it, as the first shape of the batch.
QImage drawnScene(const EdgeScene& scene) {
  QImage image = blank();
  image.fill(QColor(40, 200, 90));
  QtSurface s(image);
  s.clearCanvas(kWhite);
  s.beginBatch();
  for (int copy = 0; copy < 3; ++copy) {
    SurfaceMapping shifted = scene.mapping;
    shifted.originX += 17 * copy;
    s.setMapping(shifted);
    scene.draw(s);
  }
  s.endBatch();
  return image;
}

TEST(BandedDrawing, ShapesWhereBandsMeetGiveTheWholePicture) {
  ensureGuiApplication();
  const EdgeScene scenes[] = {{"overlaps at every row", {1, 1, 0, 0}, overlapsAtEveryRow},
                              {"overlaps at a factor of 3/7", {3, 7, -20, -10}, overlapsAtEveryRow},
                              {"texts at every other row", {1, 1, 0, 0}, textsAtEveryOtherRow},
                              {"tall curves drawn twice", {1, 1, 0, 0}, tallCurvesDrawnTwice},
                              {"beyond 32 bits", {4, 1, 0, 0}, beyondThirtyTwoBits}};
  for (const EdgeScene& scene : scenes) {
    QImage expected;
    {
      BandWorkers none(0);
      expected = drawnScene(scene);
    }
    for (int workers : {1, 2, 3, 5}) {
      BandWorkers several(workers);
      // Even bands first, then the bands the previous batch shared out.
      for (int round = 0; round < 3; ++round)
        EXPECT_EQ(difference(expected, drawnScene(scene)), "")
            << scene.name << ", " << workers << " workers, round " << round;
    }
  }
}

TEST(BandedDrawing, WorkersThatCatchUpSleepAndDrawTheRestWhenWoken) {
  ensureGuiApplication();
  // Recording pauses between bursts: the workers draw all they have, sleep, and are woken
  // by the next burst or by the end of the batch. The bins grow over several chunks.
  constexpr int kBursts = 6, kShapesPerBurst = 4000;
  QImage expected = blank(), banded = blank();
  {
    QtSurface s(expected);
    for (int burst = 0; burst < kBursts; ++burst) drawShapes(s, unsigned(31 + burst), kShapesPerBurst);
  }
  BandWorkers several(3);
  {
    QtSurface s(banded);
    s.beginBatch();
    for (int burst = 0; burst < kBursts; ++burst) {
      drawShapes(s, unsigned(31 + burst), kShapesPerBurst);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    s.endBatch();
  }
  EXPECT_EQ(difference(expected, banded), "");
}

TEST(BandedDrawing, ASecondSurfacesBatchWhileOneIsOpenDrawsAtOnce) {
  ensureGuiApplication();
  BandWorkers several(2);
  QImage first = blank(), second = blank();
  QtSurface a(first), b(second);
  a.beginBatch();
  drawShapes(a, 21, 3000);
  b.beginBatch();
  drawShapes(b, 22, 3000);
  b.endBatch();
  drawShapes(a, 23, 100);
  a.endBatch();
  QImage expectedFirst = blank(), expectedSecond = blank();
  {
    QtSurface s(expectedFirst);
    drawShapes(s, 21, 3000);
    drawShapes(s, 23, 100);
  }
  {
    QtSurface s(expectedSecond);
    drawShapes(s, 22, 3000);
  }
  EXPECT_EQ(difference(first, expectedFirst), "");
  EXPECT_EQ(difference(second, expectedSecond), "");
}

// A crowded diagram of every element kind, with the frame strip's file name, painted
// with its levels still being handed on and settled.
TEST(BandedDrawing, ADiagramPaintsAsOnOneThread) {
  ensureGuiApplication();
  test::RenderDiagram d;
  test::buildShowcase(d);
  test::DiagramBuilder build(d.db);
  std::mt19937 random(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const test::Layout layouts[] = {test::Layout::Concentric, test::Layout::GrowUp, test::Layout::GrowDown};
  std::vector<Record> masters;
  for (int i = 0; i < 900; ++i) {
    if (i % 3 == 2) {
      build.clone(masters[size_t(pick(0, int(masters.size()) - 1))], pick(-50, 850), pick(-50, 650), "copy");
      continue;
    }
    Record n = build.node(pick(-50, 850), pick(-50, 650), pick(1, 5), layouts[i % 3], "n" + std::to_string(i));
    if (!masters.empty()) {
      Record to = masters.back();
      // From ring 2 where there is one, so execution levels are handed on along the chain.
      build.wire(i % 4 ? ET_SYNC_WIRE : ET_SIGNAL_WIRE, n, n.ringCount() >= 2 ? 2 : 1, n.x() + 32, n.y() + 16, to, 1,
                 to.x(), to.y() + 16);
    }
    masters.push_back(n);
  }
  d.editor.currentFileName = "banded.zuv";
  d.db.setDisplayPrefs(0x03);
  const std::vector<uint8_t> opened = d.db.block();
  auto paintAll = [&](int workers) {
    BandWorkers use(workers);
    d.db.replaceBlock(opened);
    std::vector<std::pair<QImage, QImage>> pictures;
    onViewSize(d.editor, 900, 700);
    drawInFullOnNextPaint(d.editor);
    for (int pass = 0; pass < 40 && d.editor.redraw.redrawState != REDRAW_NONE; ++pass) {
      QImage canvas = blank(900, 700), strip = blank(400, 20);
      {
        QtSurface surface(canvas, &strip, QPoint(0, 0));
        paintDiagram(d.editor, surface);
      }
      pictures.push_back({canvas, strip});
    }
    return std::pair{pictures, d.db.block()};
  };
  const auto [plain, plainBlock] = paintAll(0);
  const auto [banded, bandedBlock] = paintAll(4);
  ASSERT_GT(plain.size(), 1u);  // the levels took follow-up paints
  ASSERT_EQ(plain.size(), banded.size());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_EQ(difference(plain[i].first, banded[i].first), "") << "paint " << i;
    EXPECT_EQ(difference(plain[i].second, banded[i].second), "") << "paint " << i;
  }
  EXPECT_TRUE(plainBlock == bandedBlock);
}

}  // namespace
}  // namespace zuv
