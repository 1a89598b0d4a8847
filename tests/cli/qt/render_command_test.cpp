// SPDX-License-Identifier: MIT
// zuv render on diagram files: defaults, zoom, origin, size and fit, PDF pages, bad input,
// and the file left unchanged.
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

struct CommandResult {
  int status;
  std::string output;
};

// Runs a program with the arguments, capturing its standard output and error.
CommandResult runProgram(const std::string& program, const std::string& arguments) {
  const std::string command = program + " " + arguments + " 2>&1";
  CommandResult run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, {}};
  std::array<char, 256> buf;
  while (fgets(buf.data(), int(buf.size()), pipe)) run.output += buf.data();
  run.status = pclose(pipe);
  return run;
}

CommandResult zuv(const std::string& arguments) { return runProgram(std::string(ZUV_BINARY_DIR) + "/cli/zuv", arguments); }

std::vector<char> fileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    dir = fs::path(ZUV_BINARY_DIR) / "view_render" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
  }
  std::string diagram(const std::string& name, void (*build)(DiagramDatabase&)) {
    DiagramDatabase db;
    build(db);
    const std::string path = (dir / name).string();
    EXPECT_TRUE(test::writeDiagramFile(db, path));
    return path;
  }
  fs::path dir;
};

void oneNode(DiagramDatabase& db) {
  test::DiagramBuilder(db).node(96, 96, 1);
  db.setViewOriginX(4);
  db.setViewOriginY(4);
}

TEST_F(RenderCommandTest, DefaultsAreTheStoredViewAndTheWindowsClientSize) {
  const std::string file = diagram("showcase.zuv", test::buildShowcase);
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
    const QRect ink = inkBounds(picture.copy(area)).translated(area.topLeft());
    EXPECT_EQ(ink, c.node) << c.options;
  }
}

TEST_F(RenderCommandTest, FitShowsEveryElement) {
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
    EXPECT_NE(run.output.find("the picture formats are PNG (.png), SVG (.svg) and PDF (.pdf)"), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(dir / name));
  }
  EXPECT_EQ(zuv("render " + good + " -o " + (dir / "x.SVG").string()).status, 0);
  EXPECT_TRUE(fs::exists(dir / "x.SVG"));
  // -o - writes the same picture to standard output, in the format --format names.
  ASSERT_EQ(zuv("render " + good + " -o " + (dir / "named.png").string()).status, 0);
  ASSERT_EQ(zuv("render " + good + " -o - --format PNG >" + (dir / "stdout.png").string()).status, 0);
  EXPECT_EQ(fileBytes(dir / "stdout.png"), fileBytes(dir / "named.png"));
  const CommandResult unnamed = zuv("render " + good + " -o -");
  EXPECT_EQ(WEXITSTATUS(unnamed.status), 64);
  EXPECT_NE(unnamed.output.find("--format png, svg or pdf"), std::string::npos) << unnamed.output;
}

// A picture written as it is drawn onto a full disk (a name leading to /dev/full, standard
// output on it) fails with the system's reason.
TEST_F(RenderCommandTest, AFullDiskIsReportedInEachFormat) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
  const std::string file = diagram("showcase.zuv", test::buildShowcase);
  for (const char* format : {"png", "svg", "pdf"}) {
    SCOPED_TRACE(format);
    const fs::path full = dir / (std::string("full.") + format);
    fs::remove(full);
    fs::create_symlink("/dev/full", full);
    const std::string render = std::string(ZUV_BINARY_DIR) + "/cli/zuv render " + file + " -o ";
    for (const CommandResult& run : {zuv("render " + file + " -o " + full.string()),
                                     runProgram("sh", "-c '" + render + "- --format " + format + " >/dev/full'")}) {
      EXPECT_EQ(WEXITSTATUS(run.status), 1);
      EXPECT_NE(run.output.find("No space left on device"), std::string::npos) << run.output;
    }
  }
}

// zuv hands render and replay to zuv-qt beside it with the command line as it stands: the help,
// usage errors and statuses are the commands' own, under zuv's name; without zuv-qt both
// refuse with a message, and zuv's other commands still work.
TEST_F(RenderCommandTest, DrawingCommandsRunInTheProgramBesideZuv) {
  const std::string zuvPath = std::string(ZUV_BINARY_DIR) + "/cli/zuv";
  const CommandResult help = zuv("--help");
  EXPECT_NE(help.output.find("render                      Draw a diagram as the editor window shows it"),
            std::string::npos) << help.output;
  EXPECT_NE(help.output.find("replay                      Replay a script of user events"), std::string::npos);
  const CommandResult renderHelp = zuv("render --help");
  EXPECT_EQ(renderHelp.status, 0);
  EXPECT_NE(renderHelp.output.find("Usage: " + zuvPath + " render [OPTIONS] FILE"), std::string::npos)
      << renderHelp.output;
  EXPECT_NE(renderHelp.output.find("--page A4|Letter"), std::string::npos);
  EXPECT_EQ(WEXITSTATUS(zuv("replay").status), 64);
  EXPECT_EQ(WEXITSTATUS(zuv("replay - " + (dir / "no-script").string()).status), 2);

  const fs::path alone = dir / "alone";
  fs::create_directories(alone);
  fs::copy_file(zuvPath, alone / "zuv", fs::copy_options::overwrite_existing);
  for (const char* command : {"render x.zuv -o x.png", "replay - x.replay"}) {
    const CommandResult run = runProgram((alone / "zuv").string(), command);
    EXPECT_EQ(WEXITSTATUS(run.status), 1) << command;
    EXPECT_NE(run.output.find("needs " + (alone / "zuv-qt").string() + ", which cannot be run"), std::string::npos)
        << run.output;
  }
  EXPECT_EQ(runProgram((alone / "zuv").string(), "dump " + diagram("d.zuv", oneNode)).status, 0);
}

bool havePopplerTools() { return zuv("--version").status == 0 && std::system("pdfinfo -v >/dev/null 2>&1") == 0; }

std::string commandOutput(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    std::array<char, 256> buf;
    while (fgets(buf.data(), int(buf.size()), pipe)) out += buf.data();
    pclose(pipe);
  }
  return out;
}

// pdfinfo's page count and the size of the first page in points.
struct PdfInfo {
  int pages = 0;
  double width = 0, height = 0;
};
PdfInfo pdfInfo(const fs::path& pdf) {
  const std::string out = commandOutput("pdfinfo " + pdf.string());
  PdfInfo info;
  if (size_t at = out.find("Pages:"); at != std::string::npos) info.pages = std::atoi(out.c_str() + at + 6);
  if (size_t at = out.find("Page size:"); at != std::string::npos)
    std::sscanf(out.c_str() + at + 10, " %lf x %lf", &info.width, &info.height);
  return info;
}

TEST_F(RenderCommandTest, PdfOfEachExampleIsOnePageOfThePicturesSizeWithTextLabels) {
  if (!havePopplerTools()) GTEST_SKIP() << "needs pdfinfo and pdftotext";
  struct Case {
    const char* example;
    std::vector<std::string> labels;
  } cases[] = {
      {"worked-example", {"main", "show", "P1=v"}},
      {"blinker", {"main", "toggle", "timer_isr", "period"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.example);
    const std::string in = std::string(ZUV_SOURCE_DIR) + "/examples/" + c.example + ".zuv";
    const fs::path pdf = dir / (std::string(c.example) + ".pdf"), png = dir / (std::string(c.example) + ".png");
    ASSERT_EQ(zuv("render " + in + " -o " + pdf.string() + " --fit").status, 0);
    ASSERT_EQ(zuv("render " + in + " -o " + png.string() + " --fit").status, 0);
    const QImage picture(QString::fromStdString(png.string()));
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    // 96 pixels to the inch: a pixel is three quarters of a point.
    EXPECT_NEAR(info.width, picture.width() * 0.75, 0.5);
    EXPECT_NEAR(info.height, picture.height() * 0.75, 0.5);
    const std::string text = commandOutput("pdftotext " + pdf.string() + " -");
    for (const std::string& label : c.labels) EXPECT_NE(text.find(label), std::string::npos) << label << " in " << text;
  }
}

void farApart(DiagramDatabase& db) {
  test::DiagramBuilder build(db);
  build.node(0, 0, 1, test::Layout::Concentric, "west");
  build.node(2000, 0, 1, test::Layout::Concentric, "east");
}

TEST_F(RenderCommandTest, PagesLayTheWholeDiagramOutOnPaper) {
  if (!havePopplerTools()) GTEST_SKIP() << "needs pdfinfo and pdftotext";
  const std::string in = diagram("far.zuv", farApart);
  const fs::path pdf = dir / "pages.pdf";
  struct Case {
    const char* options;
    int pages;
    double width, height;
  } cases[] = {
      // 2000 units at Normal size need three 746-pixel wide rows of A4 (794 x 1123 less
      // 24 pixels a side), one of Letter's 768 (816 x 1056); zoomed out, one page.
      {"--page A4", 3, 595.5, 842.25},
      {"--page letter", 3, 612, 792},
      {"--page A4 --zoom 2", 1, 595.5, 842.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    ASSERT_EQ(zuv("render " + in + " -o " + pdf.string() + " " + c.options).status, 0);
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, c.pages);
    EXPECT_NEAR(info.width, c.width, 1);
    EXPECT_NEAR(info.height, c.height, 1);
    const std::string first = commandOutput("pdftotext -f 1 -l 1 " + pdf.string() + " -");
    const std::string last = commandOutput("pdftotext -f " + std::to_string(c.pages) + " -l " +
                                           std::to_string(c.pages) + " " + pdf.string() + " -");
    EXPECT_NE(first.find("west"), std::string::npos) << first;
    EXPECT_NE(last.find("east"), std::string::npos) << last;
  }
  for (const char* refused : {"-o x.png --page A4", "-o x.pdf --page B5", "-o x.pdf --page A4 --fit",
                              "-o x.pdf --page A4 --size 10 10"}) {
    SCOPED_TRACE(refused);
    EXPECT_NE(zuv("render " + in + " " + refused).status, 0);
  }
}

}  // namespace
}  // namespace zuv
