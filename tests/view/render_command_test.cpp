// zuv render on diagram files: defaults, zoom, origin, size and fit, bad input, and the
// file left unchanged.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/qtgui/qt_surface.h"
#include "support/diagram_builder.h"

namespace zuv {
namespace {

namespace fs = std::filesystem;

// Runs the zuv command line program as a child process and judges it by its exit status, its
// printed text and the files it writes. The fixture gives a test its own directory and writes
// diagrams built in memory there; other tests render the example diagrams from the source tree.
// PNG results are loaded back and measured by the bounds of their ink. PDF results are read with
// pdfinfo and pdftotext, and those tests are skipped when the probe for the tools fails. Statuses
// are raw wait statuses, so only zero can be compared directly.
struct CommandResult {
  int status;
  std::string output;
};

// The shell started by popen splits the arguments, so paths inside them must not contain spaces.
// Standard error is folded into the output, which lets a test look for error messages in the same
// string.
CommandResult zuv(const std::string& arguments) {
  const std::string command = std::string(ZUV_BINARY_DIR) + "/cli/zuv " + arguments + " 2>&1";
  CommandResult run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  // A pipe that cannot be opened gives status -1, which no test takes for success.
  if (!pipe) return {-1, {}};
  std::array<char, 256> buf;
  while (fgets(buf.data(), int(buf.size()), pipe)) run.output += buf.data();
  // pclose returns a wait status, not the exit code: on Linux, exit code 64 arrives as 64 * 256 =
  // 16384. Use WEXITSTATUS to compare with a particular code.
  run.status = pclose(pipe);
  return run;
}

// Opened in binary mode so that no byte is translated; a file that cannot be opened gives an empty
// vector.
std::vector<char> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels are compared with their alpha byte, so a transparent white pixel would count as ink.
QRect inkBounds(const QImage& image, QRgb background = 0xFFFFFFFF) {
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) r |= QRect(x, y, 1, 1);
  return r;
}

class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureGuiApplication();
    // Naming the directory after the running test keeps tests from overwriting each other's files.
    // Nothing removes it afterwards, so files of an earlier run are still there.
    dir = fs::path(ZUV_BINARY_DIR) / "view_render" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
  }
  // The builder is a plain function pointer, so a lambda passed here must capture nothing.
  std::string diagram(const std::string& name, void (*build)(DiagramDatabase&)) {
    DiagramDatabase db;
    build(db);
    const std::string path = (dir / name).string();
    // A fatal ASSERT would not compile here, since it returns without a value from a function that
    // returns a string.
    EXPECT_TRUE(test::writeDiagramFile(db, path));
    return path;
  }
  fs::path dir;
};

void oneNode(DiagramDatabase& db) {
  test::DiagramBuilder(db).node(96, 96, 1);
  // The stored origin is what a render without --origin uses: world 96 then lands on pixel 96 - 4
  // = 92.
  db.setViewOriginX(4);
  db.setViewOriginY(4);
}

TEST_F(RenderCommandTest, DefaultsAreTheStoredViewAndTheWindowsClientSize) {
  const std::string file = diagram("showcase.zuv", test::buildShowcase);
  // Read before the command runs, so that the comparison at the end can show a write to the input.
  const std::vector<char> before = fileBytes(file);
  const CommandResult run = zuv("render " + file + " -o " + (dir / "showcase.png").string());
  ASSERT_EQ(run.status, 0) << run.output;
  const QImage picture((dir / "showcase.png").c_str());
  EXPECT_EQ(picture.size(), QSize(617, 394));
  EXPECT_FALSE(inkBounds(picture).isEmpty());
  EXPECT_EQ(fileBytes(file), before);  // the diagram file is not changed
}

TEST_F(RenderCommandTest, ZoomOriginAndSizeMoveAndScaleThePicture) {
  const std::string file = diagram("one.zuv", oneNode);  // a node at (96, 96), 32 wide
  // World coordinates are scaled first and the origin is taken off afterwards. At zoom 1, 96 / 2 -
  // 4 = 44. At zoom -1 with origin 100, 96 * 2 - 100 = 92, less one pixel for the outer half of
  // the pen; the width is 64 + 2. In the last case the node spans rows 96 to 127 of a picture 120
  // high, which leaves 24.
  struct Case {
    std::string options;
    QSize size;
    QRect node;
  } cases[] = {
      {"", {617, 394}, QRect(92, 92, 32, 32)},
      {"--zoom 1", {617, 394}, QRect(44, 44, 16, 16)},
      {"--zoom -1 --origin 100 150", {617, 394}, QRect(91, 41, 66, 66)},  // a 2-pixel pen
      {"--size 200 120 --origin 0 0", {200, 120}, QRect(96, 96, 32, 24)},  // cut by the bottom edge
  };
  for (const Case& c : cases) {
    const std::string png = (dir / "one.png").string();
    const CommandResult run = zuv("render " + file + " -o " + png + " " + c.options);
    ASSERT_EQ(run.status, 0) << run.output;
    const QImage picture(QString::fromStdString(png));
    EXPECT_EQ(picture.size(), c.size) << c.options;
    // Away from the axes through the world origin, only the node is drawn.
    const QRect area = QRect(4, 4, c.size.width() - 4, c.size.height() - 4);
    // The copy counts from its own corner, so the bounds are moved back by 4. With origin 0 0 the
    // axes lie on the first row and column, inside the strip left out.
    const QRect ink = inkBounds(picture.copy(area)).translated(area.topLeft());
    EXPECT_EQ(ink, c.node) << c.options;
  }
}

TEST_F(RenderCommandTest, FitShowsEveryElement) {
  // The nodes are 8000 units apart. Halving gives 4000 pixels, still too wide, so --fit has to
  // zoom out to at least level 2, where the distance is 2000.
  const std::string file = diagram("spread.zuv", [](DiagramDatabase& db) {
    test::DiagramBuilder b(db);
    b.node(-3000, -2000, 2);
    b.node(5000, 4000, 3, test::Layout::GrowDown);
  });
  const std::string png = (dir / "fit.png").string();
  const CommandResult run = zuv("render " + file + " -o " + png + " --fit");
  ASSERT_EQ(run.status, 0) << run.output;
  QImage picture(QString::fromStdString(png));
  ASSERT_FALSE(picture.isNull());
  // The limit is 2400 pixels of drawing plus a margin of 24 on both sides.
  EXPECT_LE(picture.width(), 2400 + 48);
  // Both nodes are in the picture: ink in the top-left and the bottom-right corners.
  const int w = picture.width(), h = picture.height();
  EXPECT_FALSE(inkBounds(picture.copy(0, 0, w / 4, h / 4)).isEmpty());
  EXPECT_FALSE(inkBounds(picture.copy(w * 3 / 4 - 40, h * 3 / 4 - 40, w / 4 + 40, h / 4 + 40)).isEmpty());
}

// The picture --fit chooses holds every text whole, comments above the topmost element and
// labels right of the rightmost included, with the blank border around them at any zoom.
TEST_F(RenderCommandTest, FitKeepsEveryTextWholeAtAnyZoom) {
  for (const char* example : {"worked-example", "blinker"}) {
    // Magnified, so that the world's axes through the origin stay outside the picture.
    for (const char* zoom : {"--zoom -2", "--zoom -1"}) {
      SCOPED_TRACE(std::string(example) + " " + zoom);
      const std::string png = (dir / "fit.png").string();
      const std::string file = std::string(ZUV_SOURCE_DIR) + "/examples/" + example + ".zuv";
      const CommandResult run = zuv("render " + file + " -o " + png + " --fit " + zoom);
      ASSERT_EQ(run.status, 0) << run.output;
      const QImage picture(QString::fromStdString(png));
      const QRect ink = inkBounds(picture);
      // The gaps below mean nothing for an empty rectangle, so a blank picture ends the test here.
      ASSERT_FALSE(ink.isEmpty());
      // A border of at least 8 pixels, and not much more than the 24-pixel margin.
      for (int gap : {ink.left(), ink.top(), picture.width() - 1 - ink.right(), picture.height() - 1 - ink.bottom()}) {
        EXPECT_GE(gap, 8);
        EXPECT_LE(gap, 56);
      }
    }
  }
}

TEST_F(RenderCommandTest, BadInputIsRefusedWithAMessage) {
  const fs::path shortFile = dir / "short.zuv";
  std::ofstream(shortFile) << "ZUV";
  DiagramDatabase db;
  db.setRecordCount(60000);
  const std::string lying = (dir / "lying.zuv").string();
  ASSERT_TRUE(test::writeDiagramFile(db, lying));
  DiagramDatabase old;
  old.setVersion(9);
  const std::string oldFile = (dir / "old.zuv").string();
  ASSERT_TRUE(test::writeDiagramFile(old, oldFile));
  struct Case {
    std::string arguments, message;
  } cases[] = {
      {(dir / "missing.zuv").string(), "E001:"},
      {shortFile.string(), "E005:"},
      {lying, "E005:"},
      {oldFile, "E003:"},
  };
  for (const Case& c : cases) {
    const CommandResult run = zuv("render " + c.arguments + " -o " + (dir / "x.png").string());
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_NE(zuv("render " + lying + " -o x.png --zoom 7").status, 0);
  EXPECT_FALSE(fs::exists(dir / "x.png"));
  // Only the extensions of the formats zuv writes are accepted, in any case.
  const std::string good = (dir / "good.zuv").string();
  DiagramDatabase empty;
  ASSERT_TRUE(test::writeDiagramFile(empty, good));
  for (const char* name : {"x.jpg", "x", "x.png.bak"}) {
    const CommandResult run = zuv("render " + good + " -o " + (dir / name).string());
    EXPECT_EQ(WEXITSTATUS(run.status), 64) << name;
    EXPECT_NE(run.output.find("the picture formats are PNG (.png) and SVG (.svg)"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / name));
  }
  EXPECT_EQ(zuv("render " + good + " -o " + (dir / "x.SVG").string()).status, 0);
  EXPECT_TRUE(fs::exists(dir / "x.SVG"));
}

}  // namespace
}  // namespace zuv
