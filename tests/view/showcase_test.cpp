// SPDX-License-Identifier: MIT
// zuv render on a diagram of every element kind and wire type: the PNG stays as the
// reference picture (within a tolerance for font rasterisation), the SVG holds the same
// drawing as vector shapes and texts.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <cstdio>
#include <filesystem>

#include "app/qtgui/qt_surface.h"
#include "file_names/save_names.h"
#include "platform/file_io.h"
#include "support/showcase_diagram.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/render";

int runZuv(const std::string& arguments, std::string* output = nullptr) {
  const std::string command = std::string(ZUV_BINARY_DIR) + "/cli/zuv " + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 256> buf;
  while (fgets(buf.data(), int(buf.size()), pipe))
    if (output) *output += buf.data();
  return pclose(pipe);
}

fs::path scratchDir() {
  const fs::path dir = fs::path(ZUV_BINARY_DIR) / "render_showcase";
  fs::create_directories(dir);
  return dir;
}

std::string render(const fs::path& diagram, const fs::path& out) {
  std::string output;
  EXPECT_EQ(runZuv("render " + diagram.string() + " -o " + out.string() + " --fit", &output), 0) << output;
  return output;
}

// Pixels that differ and have no pixel of the same colour in the other picture within
// one pixel: a glyph rasterised one pixel off is not counted, a missing shape is.
int strayPixels(const QImage& a, const QImage& b) {
  auto near = [](const QImage& img, int x, int y, QRgb c) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int px = x + dx, py = y + dy;
        if (px >= 0 && py >= 0 && px < img.width() && py < img.height() && img.pixel(px, py) == c) return true;
      }
    return false;
  };
  int stray = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && (!near(b, x, y, a.pixel(x, y)) || !near(a, x, y, b.pixel(x, y)))) ++stray;
  return stray;
}

// Which 8-by-8 cells of the picture hold anything but white.
std::vector<bool> inkCells(const QImage& img) {
  std::vector<bool> cells;
  for (int cy = 0; cy < img.height(); cy += 8)
    for (int cx = 0; cx < img.width(); cx += 8) {
      bool ink = false;
      for (int y = cy; y < std::min(cy + 8, img.height()) && !ink; ++y)
        for (int x = cx; x < std::min(cx + 8, img.width()) && !ink; ++x) ink = qGray(img.pixel(x, y)) < 200;
      cells.push_back(ink);
    }
  return cells;
}

TEST(ShowcaseRendering, PngMatchesTheReferencePicture) {
  ensureGuiApplication();
  const fs::path out = scratchDir() / "showcase.png";
  render(kFixtures / "showcase.zuv", out);
  const QImage picture(QString::fromStdString(out.string()));
  const QImage reference(QString::fromStdString((kFixtures / "showcase.png").string()));
  ASSERT_FALSE(reference.isNull());
  ASSERT_EQ(picture.size(), reference.size());
  const QImage a = picture.convertToFormat(QImage::Format_RGB32), b = reference.convertToFormat(QImage::Format_RGB32);
  // A few glyph pixels of another font rasteriser may stray; a missing three-letter tag
  // already leaves about 70.
  const int stray = strayPixels(a, b);
  EXPECT_LE(stray, 40) << stray << " stray pixels: compare " << out << " with the reference";
}

TEST(ShowcaseRendering, SvgHoldsTheSameDrawingAsVectors) {
  ensureGuiApplication();
  const fs::path png = scratchDir() / "vector.png", svg = scratchDir() / "vector.SVG";
  render(kFixtures / "showcase.zuv", png);
  render(kFixtures / "showcase.zuv", svg);
  const QImage raster = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
  QSvgRenderer vector(QString::fromStdString(svg.string()));
  ASSERT_TRUE(vector.isValid());
  EXPECT_EQ(vector.viewBox(), QRect(QPoint(0, 0), raster.size()));

  QFile file(QString::fromStdString(svg.string()));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString xml = QString::fromUtf8(file.readAll());
  for (const char* text : {"inter-task", "include", "MAKE", "E    ec", "x &gt; 0", "shared_v"})
    EXPECT_TRUE(xml.contains(QString::fromUtf8(text))) << text;
  EXPECT_TRUE(xml.contains(QChar(0x2022))) << "the structure mark";
  EXPECT_TRUE(xml.contains("<path")) << "wires are curves";

  // Drawn at the same size, the vector picture has ink in the same places.
  QImage drawn(raster.size(), QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    QPainter painter(&drawn);
    vector.render(&painter, QRectF(QPointF(0, 0), QSizeF(raster.size())));
  }
  const std::vector<bool> expected = inkCells(raster), actual = inkCells(drawn);
  ASSERT_EQ(expected.size(), actual.size());
  size_t differ = 0, inked = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    differ += expected[i] != actual[i];
    inked += expected[i];
  }
  EXPECT_GT(inked, expected.size() / 20);
  EXPECT_LE(differ, inked / 20);
}

TEST(ShowcaseRendering, SvgThatCannotBeWrittenIsReported) {
  std::string output;
  EXPECT_NE(runZuv("render " + (kFixtures / "showcase.zuv").string() + " -o /nonexistent/dir/x.svg", &output), 0);
  EXPECT_NE(output.find("cannot write"), std::string::npos) << output;
}

// --fit of a diagram with one element a million units away: the picture stops at 8192
// pixels a side and standard error says so; the output name is used byte for byte, even
// when it is not UTF-8.
TEST(ShowcaseRendering, FitIsCappedAndNamesAreTheUsersBytes) {
  const fs::path dir = scratchDir();
  std::vector<uint8_t> image;
  {
    auto read = readWholeFile((kFixtures / "showcase.zuv").string());
    ASSERT_TRUE(read);
    image = read.value();
  }
  DiagramDatabase db;
  db.replaceBlock(image);
  bool moved = false;
  db.forEachInUse([&](Record r) {
    if (moved || r.elementType() != ET_COMMENT) return;
    r.setX(1000000);
    r.setY(1000000);
    moved = true;
  });
  ASSERT_TRUE(moved);
  const fs::path far = dir / "far.zuv";
  fs::remove(far);
  ASSERT_TRUE(saveDiagramImage(far.string(), db.block()));
  const std::string name = "\xff\xfe-far.png";  // not UTF-8
  fs::remove(dir / name);
  std::string output;
  ASSERT_EQ(runZuv("render " + far.string() + " -o '" + (dir / name).string() + "' --fit", &output), 0) << output;
  EXPECT_NE(output.find("zuv render: the diagram does not fit in 8192 x 8192 pixels at zoom 6"), std::string::npos)
      << output;
  auto png = readWholeFile((dir / name).string());
  ASSERT_TRUE(png) << "the picture is not under the name given";
  // The size from the PNG header (IHDR: big-endian width and height at 16 and 20).
  const std::vector<uint8_t>& bytes = png.value();
  ASSERT_GT(bytes.size(), 24u);
  auto be32 = [&](size_t at) { return uint32_t(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 | bytes[at + 3]; };
  EXPECT_EQ(be32(16), 8192u);
  EXPECT_LE(be32(20), 8192u);
}

// Writes the fixture diagram from the builder and its reference picture; run with
// --gtest_also_run_disabled_tests after a deliberate change of the drawing.
TEST(ShowcaseRendering, DISABLED_WriteFixtures) {
  RenderDiagram d;
  buildShowcase(d);
  fs::create_directories(kFixtures);
  ASSERT_TRUE(writeDiagramFile(d.db, (kFixtures / "showcase.zuv").string()));
  render(kFixtures / "showcase.zuv", kFixtures / "showcase.png");
}

}  // namespace
}  // namespace zuv::test
