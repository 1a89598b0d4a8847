// Drawing in bands leaves exactly the pixels of drawing the whole canvas at once: bands
// of a raster drawn one by one, and the threaded BandedSurface, on shapes that cross band
// edges and the canvas edges, and on a whole diagram with its frame strip.
#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "app/qtgui/banded_surface.h"
#include "app/qtgui/qt_surface.h"
#include "render/showcase_diagram.h"
#include "view/diagram_builder.h"
#include "view/paint_driver.h"
#include "view/view_ops.h"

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
    switch (pick(0, 8)) {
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
        // Lines reaching far beyond the canvas are clipped before they are walked.
        s.moveTo(pick(-5000, 5000), pick(-5000, 5000));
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

QImage blank() {
  QImage image(kWidth, kHeight, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

QImage drawnWhole(const SurfaceMapping& mapping, unsigned seed, int count) {
  QImage image = blank();
  QtSurface s(image);
  s.setMapping(mapping);
  drawShapes(s, seed, count);
  return image;
}

// World-to-device factors of the zoom levels and of printing.
const SurfaceMapping kMappings[] = {{1, 1, 0, 0}, {4, 1, 100, 50}, {1, 2, -30, -20}, {3, 7, 0, 0}};

TEST(BandedDrawing, BandsOfARasterDrawnOneByOneGiveTheWholePicture) {
  ensureGuiApplication();
  for (const SurfaceMapping& mapping : kMappings) {
    for (int rows : {1, 7, 45}) {
      const QImage whole = drawnWhole(mapping, 7, 300);
      QImage banded = blank();
      QtSurface owner(banded);  // the image's raster
      for (int top = 0; top < kHeight; top += rows) {
        QtSurface band(owner.raster().rows(top, top + rows));
        band.setMapping(mapping);
        drawShapes(band, 7, 300);
      }
      ASSERT_EQ(difference(whole, banded), "") << "bands of " << rows << " rows, factor " << mapping.numerator << "/"
                               << mapping.denominator;
    }
  }
}

TEST(BandedDrawing, ThreadedSurfaceGivesTheWholePictureAndCanBeUsedAgain) {
  ensureGuiApplication();
  QImage expected = blank();
  {
    QtSurface whole(expected);
    whole.setMapping(kMappings[1]);
    drawShapes(whole, 11, 400);
    drawShapes(whole, 12, 20);
  }
  for (int threads : {1, 2, 5}) {
    QImage banded = blank();
    BandedSurface s(banded, nullptr, {}, threads);
    s.setMapping(kMappings[1]);
    drawShapes(s, 11, 400);
    s.finish();
    EXPECT_EQ(difference(banded, drawnWhole(kMappings[1], 11, 400)), "") << threads << " threads";
    // The state carries on after finishing; a small drawing is drawn on the caller's thread.
    drawShapes(s, 12, 20);
    s.finish();
    EXPECT_EQ(difference(banded, expected), "") << threads << " threads";
  }
}

// A crowded diagram of every element kind, with the frame strip's file name.
TEST(BandedDrawing, ADiagramPaintsAsOnOneSurface) {
  ensureGuiApplication();
  test::RenderDiagram d;
  test::buildShowcase(d);
  // Nodes of every layout, clones and wires over the showcase, so bands hold many shapes.
  test::DiagramBuilder build(d.db);
  std::mt19937 random(5);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  const test::Layout layouts[] = {test::Layout::Concentric, test::Layout::GrowUp, test::Layout::GrowDown};
  std::vector<Record> masters;
  for (int i = 0; i < 200; ++i) {
    if (i % 3 == 2) {
      build.clone(masters[size_t(pick(0, int(masters.size()) - 1))], pick(-50, 850), pick(-50, 650), "copy");
      continue;
    }
    Record n = build.node(pick(-50, 850), pick(-50, 650), pick(1, 5), layouts[i % 3], "n" + std::to_string(i));
    if (!masters.empty()) {
      Record to = masters.back();
      build.wire(ET_SYNC_WIRE, n, 1, n.x() + 32, n.y() + 16, to, 1, to.x(), to.y() + 16);
    }
    masters.push_back(n);
  }
  d.editor.currentFileName = "banded.zuv";
  auto paint = [&](auto makeSurface) {
    QImage canvas(900, 700, QImage::Format_RGB32), strip(400, 20, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    strip.fill(Qt::white);
    onViewSize(d.editor, canvas.width(), canvas.height());
    d.editor.redraw.redrawState = REDRAW_FULL;
    {
      auto surface = makeSurface(canvas, strip);
      paintDiagram(d.editor, *surface);
    }
    return std::pair{canvas, strip};
  };
  // Paints hand levels on and rewrite ring numbers: both pictures are of the settled diagram.
  for (int pass = 0; pass < 16; ++pass) {
    paint([](QImage& c, QImage& s) { return std::make_unique<QtSurface>(c, &s, QPoint(0, 0)); });
    if (d.editor.redraw.redrawState == REDRAW_NONE) break;
  }
  ASSERT_EQ(d.editor.redraw.redrawState, REDRAW_NONE);
  const auto whole = paint([](QImage& c, QImage& s) { return std::make_unique<QtSurface>(c, &s, QPoint(0, 0)); });
  const auto banded = paint([](QImage& c, QImage& s) { return std::make_unique<BandedSurface>(c, &s, QPoint(0, 0), 4); });
  EXPECT_EQ(difference(whole.first, banded.first), "");
  EXPECT_EQ(difference(whole.second, banded.second), "");
}

}  // namespace
}  // namespace zuv
