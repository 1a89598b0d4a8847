// SPDX-License-Identifier: MIT
// The reference example: the exact file, the values written back into the diagram, and the
// fixture file the editor's run command opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "files/zuv_format.h"
#include "generator_harness.h"
#include "worked_example.h"

namespace zuv::test {
namespace {

const std::vector<std::string> kReferenceLines = {
    "/* C code generated for node labeled \"main\"*/",
    "/* by TALVEX, https://talvex.example.org */",
    "",
    "/* TALVEX diagram filename: C:\\demo\\pump.zuv */",
    "",
    "",
    "",
    "       void  main(void) ;",
    "static void  show(U8 v) ;",
    "",
    "static bit fASYNC;",
    "",
    "",
    "/*--------------main----------------*/",
    "       void  main(void) {",
    "  static U8   x=5;",
    "  if(x>0) {",
    "    x--;",
    "     show(x);",
    "  }",
    "  return ;",
    "}",
    "",
    "/*--------------show----------------*/",
    "static void  show(U8 v) {",
    "  P1=v;",
    "  return ;",
    "}",
    "",
};

TEST(WorkedExample, WritesTheReferenceFileByteForByte) {
  GeneratorHarness h;
  WorkedExample e = buildWorkedExample(h.build);
  h.editor.currentFileName = kWorkedExampleDiagramPath;
  ASSERT_EQ(h.generate({e.main}), 0) << h.host.lastText();
  ASSERT_EQ(kReferenceLines.size(), 29u);
  EXPECT_EQ(h.read("S0E3.C"), crlf(kReferenceLines));
  EXPECT_EQ(h.fileCount(), 1u);
  EXPECT_TRUE(h.host.messages.empty());
  EXPECT_GT(h.host.beeps, 0);
}

TEST(WorkedExample, WritesItsResultsBackIntoTheDiagram) {
  GeneratorHarness h;
  WorkedExample e = buildWorkedExample(h.build);
  e.main.setFileNumber(1);
  ASSERT_EQ(h.generate({e.main}), 0);
  // The first node: public, label is the function name, filled yellow.
  EXPECT_EQ(e.main.nodeVisibility(), 0x04);
  EXPECT_EQ(e.main.styleFlags() & 0x84, 0x84);
  EXPECT_EQ(e.main.color(), 0x0000FFFFu);
  EXPECT_EQ(e.main.threadDepth(), 0);
  EXPECT_EQ(e.show.threadDepth(), 1);
  for (Record r : {e.main, e.show, e.x}) EXPECT_EQ(r.fileNumber(), 3) << "element " << r.index();
  // show keeps its own visibility; nothing here marks the diagram changed.
  EXPECT_EQ(e.show.nodeVisibility(), 0x02);
  EXPECT_FALSE(h.editor.diagramChanged);
  EXPECT_TRUE(h.editor.highlights.entries.empty());
  EXPECT_TRUE(h.editor.highlights.clearHighlightsOnPaint);
}

// The fixture is the builder's diagram saved with its checksum; ZUV_UPDATE_FIXTURES=1
// rewrites it.
TEST(WorkedExample, FixtureFileIsTheBuiltDiagram) {
  GeneratorHarness h;
  buildWorkedExample(h.build);
  DiagramDatabase& db = h.editor.db;
  db.setChecksum(computeChecksum(db));
  const std::string image(db.block().begin(), db.block().end());
  const std::string path = std::string(ZUV_SOURCE_DIR) + "/tests/fixtures/codegen/worked-example.zuv";
  if (std::getenv("ZUV_UPDATE_FIXTURES")) std::ofstream(path, std::ios::binary) << image;
  std::ifstream in(path, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(stored == image) << path << " differs from the built diagram; rerun with ZUV_UPDATE_FIXTURES=1";
}

}  // namespace
}  // namespace zuv::test
