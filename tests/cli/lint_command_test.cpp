// zuv lint as CI runs it: the bundled examples pass, a diagram with violations names the
// elements, an unreadable file is told apart.
#include <gtest/gtest.h>

#include "support/diagram_builder.h"
#include "zuv_runner.h"

namespace zuv {
namespace {

namespace fsys = std::filesystem;

TEST(ZuvLint, ExitCodesAndLines) {
  const fsys::path dir = fsys::temp_directory_path() / ("zuv-lint-" + std::to_string(::getpid()));
  fsys::create_directories(dir);
  for (const char* example : {"worked-example.zuv", "blinker.zuv"}) {
    const test::RunResult r = test::runZuv(std::string("lint '") + ZUV_SOURCE_DIR + "/examples/" + example + "'", dir);
    EXPECT_EQ(r.exitCode, 0) << example << r.out << r.err;
    EXPECT_EQ(r.out, "");
  }

  DiagramDatabase db;
  test::DiagramBuilder b(db);
  Record a = b.node(0, 0, 2), c = b.node(200, 0, 2);
  const Record call = b.wire(ET_SYNC_WIRE_2WAY, a, 1, 16, 0, c, 1, 216, 0);
  // The snapping of a wired-OR stays in memory: the file is never written.
  b.wire(ET_SYNC_WIRE, b.node(400, 0), 1, 416, 0, a, 2, 10, 10);
  b.wire(ET_SYNC_WIRE, b.node(600, 0), 1, 616, 0, a, 2, 12, 8);
  b.wire(ET_SYNC_WIRE, a, 2, 20, 20, b.node(800, 0), 1, 816, 0);
  // A data element on a comment.
  Record comment = b.element(ET_COMMENT, ROW_COMMENT, 0, 100, 40, 20);
  Record data = b.element(ET_DATA, ROW_DATA, 0, 140, 16, 16);
  data.setOwnerLink(comment.link());
  ASSERT_TRUE(test::writeDiagramFile(db, (dir / "bad.zuv").string()));
  const std::string before = test::readText(dir / "bad.zuv");
  test::RunResult r = test::runZuv("lint bad.zuv", dir);
  EXPECT_EQ(test::readText(dir / "bad.zuv"), before);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "element " + std::to_string(call.index()) +
                       ": ZUV syntax error! You are not allowed to start a 2-way execution-flow (synchronous) or "
                       "signal (asynchronous) wire from ring 1 of a node.\nelement " +
                       std::to_string(data.index()) +
                       ": A new data element can only be owned by a node or a reference-type data element (pointer, "
                       "structure, array).\n");

  r = test::runZuv("lint missing.zuv", dir);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("E001:"), std::string::npos);
  fsys::remove_all(dir);
}

}  // namespace
}  // namespace zuv
