// SPDX-License-Identifier: MIT
// "Generate code for selected node[s]" in the editor writes beside the diagram, whatever
// the current directory, and says in the status bar's result what it wrote and where.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "shell/replay_driver.h"

namespace zuv {
namespace {

namespace fs = std::filesystem;

TEST(GenerateBesideDiagram, TheFilesGoToTheDiagramsFolderAndTheResultSaysWhere) {
  const fs::path root = fs::path(ZUV_BINARY_DIR) / "tests/generate-beside";
  fs::remove_all(root);
  fs::create_directories(root / "project");
  fs::create_directories(root / "elsewhere");
  fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", root / "project/plant.zuv");
  const fs::path before = fs::current_path();
  fs::current_path(root / "elsewhere");
  std::ostringstream out;
  ReplayDriver driver(out);
  driver.start((root / "project/plant.zuv").string());
  // Node 3 ("main") highlighted, then the command.
  ASSERT_TRUE(driver.run(parseReplayScript("press 260 164 shift\nrelease 260 164 shift\ncommand 253\n"))) << out.str();
  fs::current_path(before);
  EXPECT_TRUE(fs::is_empty(root / "elsewhere"));
  EXPECT_TRUE(fs::exists(root / "project/S0E3.C")) << out.str();
  EXPECT_EQ(driver.host().lastResult,
            "Generated S0E3.C, 2 functions, in " + fs::canonical(root / "project").string());
}

}  // namespace
}  // namespace zuv
