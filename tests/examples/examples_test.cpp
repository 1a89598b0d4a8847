// SPDX-License-Identifier: MIT
// The shipped example diagrams: each file is exactly what its builder makes, zuv accepts
// it, the C generated from its make icon's nodes compiles, and the editor's first window
// shows all of it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#if ZUV_HAVE_QT
#include <QImage>
#endif
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "database/diagram_database.h"
#include "examples/example_diagrams.h"
#include "shell/main_window.h"
#include "support/mcs51_tools.h"

namespace zuv::examples {
// Test names and failure messages show the file name.
void PrintTo(const ExampleDiagram& example, std::ostream* out) { *out << example.fileName; }
}  // namespace zuv::examples

namespace zuv::test {
namespace {

namespace fs = std::filesystem;
using examples::ExampleDiagram;

const fs::path kExamplesDir = fs::path(ZUV_SOURCE_DIR) / "examples";
const std::string kZuv = std::string(ZUV_BINARY_DIR) + "/cli/zuv";
const fs::path kSupportFile = fs::path(ZUV_SOURCE_DIR) / "support" / "talvex00.c";

// Exit status of a shell command; its standard output and error go to `output`.
int run(const std::string& command, std::string& output) {
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return -1;
  std::array<char, 512> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<uint8_t> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class ExampleTest : public ::testing::TestWithParam<ExampleDiagram> {
 protected:
  fs::path file() const { return kExamplesDir / GetParam().fileName; }

  // A scratch directory of this test, emptied first.
  fs::path scratch(const std::string& what) const {
    const fs::path dir = fs::path(ZUV_BINARY_DIR) / "examples_test" / (std::string(GetParam().fileName) + "." + what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
  }

  DiagramDatabase load() const {
    DiagramDatabase db;
    db.replaceBlock(readFile(file()));
    return db;
  }
  fs::path generate(const std::string& what) const;
};

TEST_P(ExampleTest, FileIsWhatTheBuilderMakes) {
  const std::vector<uint8_t> built = examples::buildExampleImage(GetParam());
  const std::vector<uint8_t> shipped = readFile(file());
  size_t differ = 0;
  while (differ < built.size() && differ < shipped.size() && built[differ] == shipped[differ]) ++differ;
  EXPECT_TRUE(built == shipped) << file() << " differs from its builder at byte " << differ << " (" << shipped.size()
                                << " bytes shipped, " << built.size()
                                << " built): change the builder in examples/ and run build/examples/make_examples";
}

TEST_P(ExampleTest, ZuvCheckAcceptsIt) {
  std::string output;
  EXPECT_EQ(run(kZuv + " check " + file().string(), output), 0) << output;
}

// The make icon's list of top-level nodes, generated as the editor would from it into a
// scratch directory; the source file's path.
fs::path ExampleTest::generate(const std::string& what) const {
  DiagramDatabase db = load();
  std::string nodes;
  db.forEachInUse([&](Record r) {
    if (r.elementType() == ET_MAKE_ICON) nodes = std::string(r.filespec());
  });
  EXPECT_FALSE(nodes.empty()) << "no make icon lists the nodes to generate";
  std::replace(nodes.begin(), nodes.end(), ',', ' ');
  const fs::path dir = scratch(what);
  std::string output;
  EXPECT_EQ(run(kZuv + " generate " + file().string() + " " + nodes + " -C " + dir.string(), output), 0) << output;
  std::istringstream first(nodes);
  std::string top;
  first >> top;
  return dir / ("S0E" + top + "." + std::string(db.sourceExtension()));
}

// Examples for the build machine compile with gcc; the sdcc template's need SDCC's headers.
TEST_P(ExampleTest, GeneratedCodeCompiles) {
  if (GetParam().templateName == "sdcc") GTEST_SKIP() << "for SDCC only: LinksWithSdcc builds it";
  const fs::path source = generate("generated");
  ASSERT_TRUE(fs::exists(source));
  std::string output;
  EXPECT_EQ(run("gcc -std=c99 -pedantic-errors -Wall -Werror -fsyntax-only -x c '" + source.string() + "'", output), 0)
      << output;
}

// Every example builds for the 8051: generated, compiled with SDCC and linked with the
// signal support file into an .ihx.
TEST_P(ExampleTest, LinksWithSdcc) {
  if (!haveProgram("sdcc")) GTEST_SKIP() << "sdcc is not installed (scripts/install-deps.sh installs it)";
  const fs::path source = generate("sdcc");
  const fs::path ihx = source.parent_path() / "program.ihx";
  EXPECT_EQ(sdccBuild({source, kSupportFile}, ihx), "");
  EXPECT_TRUE(fs::exists(ihx));
}

// The blinker's ISR sits at timer 0's vector (0x000B), and runs: in s51 the program gets
// there from its reset.
TEST(Blinker, IsrSitsAtTheTimerZeroVectorAndRuns) {
  if (!haveProgram("sdcc") || !haveProgram("s51")) GTEST_SKIP() << "sdcc or s51 (sdcc-ucsim) is not installed";
  const fs::path dir = fs::path(ZUV_BINARY_DIR) / "examples_test" / "blinker.vector";
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string output;
  ASSERT_EQ(run(kZuv + " generate " + (kExamplesDir / "blinker.zuv").string() + " 2 5 -C " + dir.string(), output), 0)
      << output;
  const fs::path ihx = dir / "blinker.ihx";
  ASSERT_EQ(sdccBuild({dir / "S0E2.c", kSupportFile}, ihx), "");
  fs::path rst = dir / "S0E2.rst";
  std::ifstream listing(rst);
  std::string line, vector;
  while (std::getline(listing, line))
    if (line.find("00000B ") != std::string::npos && line.find("ljmp") != std::string::npos) vector = line;
  EXPECT_NE(vector.find("_timer_isr"), std::string::npos) << "timer 0's vector: " << vector;
  const std::optional<uint32_t> isr = mapAddress(ihx, "_timer_isr");
  ASSERT_TRUE(isr);
  const SimulatorRun reached = runToBreakpoint(ihx, *isr, {});
  EXPECT_TRUE(reached.reachedBreakpoint) << reached.transcript;
}

#if ZUV_HAVE_QT  // the picture comes from zuv render
// Drawn on a picture larger than the client area by a margin all round, nothing but the
// world axes lies outside the area the editor's first window shows.
TEST_P(ExampleTest, FirstWindowShowsEveryElement) {
  constexpr int kMargin = 120, kInset = 4;
  const DiagramDatabase db = load();
  EXPECT_EQ(db.zoomLevel(), 0);
  const fs::path png = scratch("render") / "wide.png";
  std::string output;
  ASSERT_EQ(run(kZuv + " render " + file().string() + " -o " + png.string() + " --origin " +
                    std::to_string(db.viewOriginX() - kMargin) + " " + std::to_string(db.viewOriginY() - kMargin) +
                    " --size " + std::to_string(kDefaultClientWidth + 2 * kMargin) + " " +
                    std::to_string(kDefaultClientHeight + 2 * kMargin),
                output),
            0)
      << output;
  const QImage picture = QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(picture.isNull());
  const QRect view(kMargin + kInset, kMargin + kInset, kDefaultClientWidth - 2 * kInset,
                   kDefaultClientHeight - 2 * kInset);
  int inside = 0, outside = 0;
  QPoint firstOutside;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      if (c == qRgb(255, 255, 255) || c == qRgb(192, 192, 192)) continue;  // paper, axes
      if (view.contains(x, y)) {
        ++inside;
      } else if (outside++ == 0) {
        firstOutside = {x - kMargin, y - kMargin};
      }
    }
  EXPECT_EQ(outside, 0) << "drawn outside the first window, e.g. at client pixel (" << firstOutside.x() << ", "
                        << firstOutside.y() << ")";
  EXPECT_GT(inside, 2000) << "the diagram draws almost nothing";
}
#endif

INSTANTIATE_TEST_SUITE_P(Shipped, ExampleTest,
                         ::testing::ValuesIn(examples::exampleDiagrams().begin(), examples::exampleDiagrams().end()),
                         [](const ::testing::TestParamInfo<ExampleDiagram>& info) {
                           std::string name(info.param.fileName.substr(0, info.param.fileName.find('.')));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace zuv::test
