// SPDX-License-Identifier: MIT
// SVG and PDF pictures written as they are drawn: the same SVG bytes as Qt's SVG generator
// writes for the same drawing, and its numbers; PDF documents that show the picture Qt's PDF
// writer shows, with the texts as text; pictures whose file cannot be written.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QSvgGenerator>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>

#include "app/qtgui/painter_surface.h"
#include "app/qtgui/pdf_document.h"
#include "app/qtgui/picture_file.h"
#include "app/qtgui/picture_output.h"
#include "app/qtgui/qt_surface.h"
#include "file_names/save_names.h"
#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"
#include "support/test_file_system.h"
#include "view/drawn_extent.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

namespace fs = std::filesystem;
using Draw = std::function<void(Surface&)>;

// The picture as Qt's own generator writes it, drawn through the same surface code.
std::string throughQtsGenerator(QSize size, const Draw& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator svg;
  svg.setOutputDevice(&buffer);
  svg.setSize(size);
  svg.setViewBox(QRect(QPoint(0, 0), size));
  svg.setResolution(96);
  svg.setTitle(QStringLiteral("ZUV diagram"));
  {
    QPainter painter(&svg);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    PainterSurface surface(painter);
    draw(surface);
  }
  return bytes.toStdString();
}

std::string streamed(QSize size, const Draw& draw) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  EXPECT_TRUE(writePicture(PictureFormat::Svg, size, draw, buffer));
  return bytes.toStdString();
}

// Empty when equal, else the lines around the first difference.
std::string difference(const std::string& expected, const std::string& actual) {
  if (expected == actual) return {};
  size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const size_t from = at < 300 ? 0 : at - 300;
  return "differ at byte " + std::to_string(at) + "\nQt's:\n" + expected.substr(from, 600) + "\nstreamed:\n" +
         actual.substr(from, 600);
}

// Every kind of call the paint driver makes, at a mapping with fractions: shapes and
// curves, lines without length (dots) in round pens, texts with characters to escape,
// outside ASCII, with a tab, on opaque and transparent backgrounds, right-aligned,
// measured, and inverted regions.
void everyKindOfCall(Surface& s) {
  s.setMapping({3, 8, -5, 7});
  s.selectPen(Pen{1, rgb(0, 0, 255)});
  s.selectBrush(Brush::hollow());
  s.ellipse(10, 10, 90, 90);
  s.ellipse(100, 10, 101, 60);  // narrower than a pixel: the outline turns inside out
  s.selectBrush(Brush::solid(rgb(192, 192, 192)));
  s.rectangle(200, 10, 260, 44);
  s.rectangle(200, 10, 260, 44);
  s.moveTo(10, 200);
  s.lineTo(300, 217);
  s.lineTo(300, 217);  // a dot
  s.selectPen(Pen{9, rgb(255, 0, 255)});
  s.lineTo(300, 217);
  s.lineTo(-40, 5);
  s.bezier({Point{0, 0}, {10, 40}, {20, -40}, {30, 0}, {40, 40}, {51, 3}, {77, 77}});
  s.selectFont(Font{FontFace::CourierNew, 16, false});
  s.setTextColor(rgb(1, 2, 3));
  s.setTextBackground(TextBackground::Opaque);
  s.setBackgroundColor(rgb(255, 255, 200));
  s.text(40, 300, "x < 0 && \"y\" > 'z'");
  s.text(40, 330, "caf\xE9 \x95 \x80");
  s.text(40, 360, "tab\there");
  s.setTextBackground(TextBackground::Transparent);
  s.selectFont(Font{FontFace::ArialBold, 24, false});
  s.multiLineText(400, 300, "right\r\naligned\nlines", TextAlign::Right);
  s.selectFont(Font{FontFace::TimesNewRoman, 12, false});
  (void)s.measureMultiLineText("measured, not drawn");
  s.multiLineText(40, 400, "left", TextAlign::Left);
  s.invertEllipse(10, 10, 50, 30);
  s.invertRectangle(60, 10, 90, 30);
  s.setMapping({1, 1, 0, 0});
  s.selectPen(Pen{0, kBlack});
  s.moveTo(5, 5);
  s.lineTo(5, 5);
}

TEST(SvgPainter, WritesWhatQtsGeneratorWritesForEveryKindOfCall) {
  ensureGuiApplication();
  const QSize size(420, 260);
  const std::string expected = throughQtsGenerator(size, everyKindOfCall);
  EXPECT_EQ(difference(expected, streamed(size, everyKindOfCall)), "");
  EXPECT_NE(expected.find("<text"), std::string::npos);
}

TEST(SvgPainter, WritesWhatQtsGeneratorWritesForADiagramAtEveryZoom) {
  ensureGuiApplication();
  test::FakeHost host;
  Editor editor(host);
  test::buildShowcase(editor.db);
  QImage scratchImage(1, 1, QImage::Format_RGB32);
  QtSurface scratch(scratchImage);
  for (int zoom : {-2, 0, 1, 3}) {
    SCOPED_TRACE(zoom);
    editor.db.setZoomLevel(int8_t(zoom));
    onViewSize(editor, 900, 600);
    settleDrawing(editor, scratch);
    const Draw draw = [&](Surface& surface) {
      drawInFullOnNextPaint(editor);
      paintDiagram(editor, surface);
    };
    const std::string expected = throughQtsGenerator(QSize(900, 600), draw);
    EXPECT_EQ(difference(expected, streamed(QSize(900, 600), draw)), "");
  }
}

// Numbers as QTextStream writes them: halves rounded up, exponents from 1e6 on and below
// 1e-4, for the multiples of 1/1024 the fast path takes and the others.
TEST(SvgPainter, NumbersAreWrittenAsQtWritesThem) {
  std::vector<double> values = {
      0.0,  -0.0,   0.5,        1234.125, 16383.25, -16383.25, 99999.9990234375, 123456.5, 999999.5,         1234567.0,
      1e-5, 0.0001, 1.0 / 1024, 2.675,    1.0 / 3,  1e21,      112 / 255.0,      -0.4375,  546.3645833333334};
  std::mt19937 random(7);
  std::uniform_int_distribution<int64_t> units(-200000000, 200000000);
  std::uniform_real_distribution<double> real(-3e5, 3e5);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(double(units(random)) / 1024);
    values.push_back(double(units(random) % 5000) / 8);
    values.push_back(real(random));
  }
  for (double v : values) {
    QString qt;
    QTextStream stream(&qt);
    stream << v;
    stream.flush();
    std::string ours;
    appendSvgNumber(ours, v);
    ASSERT_EQ(ours, qt.toStdString()) << std::hexfloat << v;
  }
}

// Runs a shell command; its standard output, or nothing when it failed.
std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {};
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  return pclose(pipe) == 0 ? out : std::string();
}

bool havePoppler() { return std::system("pdftoppm -v >/dev/null 2>&1 && pdftotext -v >/dev/null 2>&1") == 0; }

// The page at 96 pixels to the inch, as poppler draws it.
QImage rasterized(const fs::path& pdf) {
  const std::string ppm = commandOutput("pdftoppm -r 96 -singlefile " + pdf.string());
  QImage image;
  image.loadFromData(reinterpret_cast<const uchar*>(ppm.data()), int(ppm.size()), "PPM");
  return image.convertToFormat(QImage::Format_RGB32);
}

// The largest difference of a colour channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      largest = std::max(
          {largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
    }
  return largest;
}

void writeFile(const fs::path& path, const QByteArray& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

// The PDF picture is drawn by its own writer: on the page Qt's writer makes, the same picture
// as Qt's (a glyph's or curve's edge may be shaded a little differently), its labels text, and
// of the fonts only the glyphs drawn.
TEST(PdfPicture, ShowsThePictureQtsWriterShowsWithItsTextsAsText) {
  if (!havePoppler()) GTEST_SKIP() << "needs pdftoppm and pdftotext";
  ensureGuiApplication();
  const fs::path dir = fs::path(ZUV_BINARY_DIR) / "qtgui_pdf_picture";
  fs::create_directories(dir);
  test::FakeHost host;
  Editor editor(host);
  test::buildShowcase(editor.db);
  QImage scratchImage(1, 1, QImage::Format_RGB32);
  QtSurface scratch(scratchImage);
  settleDrawing(editor, scratch);
  const std::optional<FittedView> fit = fitView(drawnExtent(editor, scratch), std::nullopt, std::nullopt);
  ASSERT_TRUE(fit);
  editor.db.setZoomLevel(int8_t(fit->zoom));
  editor.view.viewLeft = fit->originX;
  editor.view.viewTop = fit->originY;
  onViewSize(editor, fit->width, fit->height);
  settleDrawing(editor, scratch);
  const Draw showcase = [&](Surface& surface) {
    drawInFullOnNextPaint(editor);
    paintDiagram(editor, surface);
  };
  struct Case {
    const char* name;
    QSize size;
    Draw draw;
    std::vector<std::string> texts;
  } cases[] = {
      {"calls", QSize(420, 263), everyKindOfCall, {"x < 0 && \"y\" > 'z'", "caf\u00e9 \u2022 \u20ac", "aligned"}},
      {"showcase", QSize(fit->width, fit->height), showcase, {"timer_isr", "worker", "far clone", "marked"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QByteArray qts, ours;
    {
      QBuffer buffer(&qts);
      buffer.open(QIODevice::WriteOnly);
      PdfDocument pdf(buffer, c.size, QStringLiteral("ZUV diagram"));
      c.draw(pdf.surface());
      ASSERT_TRUE(pdf.finish());
    }
    {
      QBuffer buffer(&ours);
      buffer.open(QIODevice::WriteOnly);
      ASSERT_TRUE(writePicture(PictureFormat::Pdf, c.size, c.draw, buffer));
    }
    const fs::path qtFile = dir / (std::string(c.name) + "_qt.pdf"), ourFile = dir / (std::string(c.name) + ".pdf");
    writeFile(qtFile, qts);
    writeFile(ourFile, ours);
    // Only the glyphs drawn are embedded (a whole font is some 300 kB).
    EXPECT_LT(ours.size(), 3 * qts.size() + 20000);
    EXPECT_EQ(commandOutput("pdfinfo " + ourFile.string() + " | grep -E 'Pages|Page size'"),
              commandOutput("pdfinfo " + qtFile.string() + " | grep -E 'Pages|Page size'"));
    const QImage expected = rasterized(qtFile), actual = rasterized(ourFile);
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(actual.size(), expected.size());
    EXPECT_LE(largestDifference(expected, actual), 64);
    const std::string text = commandOutput("pdftotext -enc UTF-8 " + ourFile.string() + " -");
    for (const std::string& t : c.texts) EXPECT_NE(text.find(t), std::string::npos) << t << " in " << text;
    // Each font holds only the glyphs drawn, so its name says it is a subset.
    const std::string fonts = commandOutput("pdffonts " + ourFile.string() + " | tail -n +3 | cut -c1-7");
    EXPECT_TRUE(std::regex_match(fonts, std::regex("([A-Z]{6}\\+\n)+"))) << fonts;
  }
}

// A font with compact (CFF) outlines is embedded as an OpenType font, and shows the same
// glyphs as Qt's writer shows.
TEST(PdfPicture, EmbedsFontsWithCompactOutlines) {
  if (!havePoppler()) GTEST_SKIP() << "needs pdftoppm and pdftotext";
  ensureGuiApplication();
  QFont font(QStringLiteral("P052"));
  font.setPixelSize(24);
  if (QRawFont::fromFont(font).fontTable("CFF ").isEmpty()) GTEST_SKIP() << "no font with compact outlines";
  const auto draw = [&](auto& painter) {
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 128));
    painter.drawText(QPointF(10.3, 40), QStringLiteral("Compact glyphs"));
  };
  const QSize size(240, 60);
  QByteArray qts, ours;
  {
    QBuffer buffer(&qts);
    buffer.open(QIODevice::WriteOnly);
    PdfDocument pdf(buffer, size, QStringLiteral("fonts"));
    draw(pdf.painter());
    ASSERT_TRUE(pdf.finish());
  }
  {
    QBuffer buffer(&ours);
    buffer.open(QIODevice::WriteOnly);
    PdfPainter painter(buffer, size, QStringLiteral("fonts"));
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    draw(painter);
    ASSERT_TRUE(painter.end());
  }
  const fs::path dir = fs::path(ZUV_BINARY_DIR) / "qtgui_pdf_picture";
  fs::create_directories(dir);
  writeFile(dir / "compact_qt.pdf", qts);
  writeFile(dir / "compact.pdf", ours);
  const QImage expected = rasterized(dir / "compact_qt.pdf"), actual = rasterized(dir / "compact.pdf");
  ASSERT_EQ(actual.size(), expected.size());
  EXPECT_LE(largestDifference(expected, actual), 64);
  EXPECT_NE(commandOutput("pdftotext " + (dir / "compact.pdf").string() + " -").find("Compact glyphs"),
            std::string::npos);
}

std::string fileText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A write that fails part way (a full disk) is reported, and the file of that name keeps its
// old contents, with no temporary left beside it.
TEST(PictureOutput, AFailedWriteKeepsTheOldFile) {
  ensureGuiApplication();
  const fs::path dir = fs::path(ZUV_BINARY_DIR) / "qtgui_picture_output";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path target = dir / "picture.svg";
  std::ofstream(target) << "old picture";
  for (int failAt : {1, 2, 3, 4}) {
    SCOPED_TRACE(failAt);
    test::TestFileSystem disk;
    disk.failAt = failAt;
    PictureOutput out(zuvSaveNames(), disk);
    FileStatus s = out.begin(target.string());
    if (s) {
      EXPECT_TRUE(writePicture(PictureFormat::Svg, QSize(300, 200), everyKindOfCall, out));
      s = out.commit();
    }
    ASSERT_FALSE(s);
    EXPECT_NE(s.error->description.find("No space left on device"), std::string::npos) << s.error->description;
    EXPECT_EQ(fileText(target), "old picture");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
  PictureOutput out(zuvSaveNames());
  ASSERT_TRUE(out.begin(target.string()));
  EXPECT_TRUE(writePicture(PictureFormat::Svg, QSize(300, 200), everyKindOfCall, out));
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(fileText(target), streamed(QSize(300, 200), everyKindOfCall));
}

}  // namespace
}  // namespace zuv
