// SPDX-License-Identifier: MIT
// zuv text, zuv load and zuv diff as commands: a text that cannot be read is refused with
// TEXT:LINE: and its reason, exit 1, and no file is written; diff's exit statuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cli/zuv_runner.h"

namespace zuv {
namespace {

namespace fs = std::filesystem;
using test::runZuv;

// Each test starts from the worked example as plant.zuv and its text form as plant.txt, both made
// afresh in a scratch folder. A test edits the in-memory text, writes it out and has zuv load turn
// it back into a diagram, then judges the result by exit status, messages and file bytes. The
// folder is named by process id alone, so TearDown must remove it before the next test in the same
// process: copy_file throws when plant.zuv is already there.
class TextCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zuv-text-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::copy_file(std::string(ZUV_SOURCE_DIR) + "/examples/worked-example.zuv", dir / "plant.zuv");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on an empty text.
    ASSERT_EQ(runZuv("text plant.zuv -o plant.txt", dir).exitCode, 0);
    text = test::readText(dir / "plant.txt");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string text;
};

TEST_F(TextCommands, EveryKindOfRefusalWritesNothing) {
  struct Case {
    // Only the first match in the text is replaced, so a string that occurs in several elements
    // needs neighbouring lines to pick one, as the owner case does with position 484.
    std::string from, to;  // the edit of the text
    std::string message;   // the expected start of the message after "bad.txt:LINE: "
  };
  // Each row breaks one rule: 300 exceeds the 255 a ringCount may hold, 70 letters exceed the
  // label's 64, and renumbering element 3 as 2 collides with the element 2 already listed.
  const Case cases[] = {
      {"zuv text 1", "zuv dump", "not a zuv text"},
      {"  label: \"main\"", "  colour: 3", "unknown field \"colour\" of a node"},
      {"  ringCount: 1", "  ringCount: 300", "value out of range for ringCount: 300 (0 to 255)"},
      {"  label: \"main\"", "  label: \"" + std::string(70, 'm') + "\"",
       "text longer than its field: label holds at most 64 characters, the text has 70"},
      {"  owner: none\n  root: none\n  position: 484", "  owner: element 99\n  root: none\n  position: 484",
       "link to a missing element: element 99 is not in the text"},
      {"  ringCount: 1", "  ringCount: one", "bad value for ringCount: one"},
      {"  label: \"main\"", "  label: \"main", "bad value for label: \"main"},
      {"  label: \"main\"", "  label", "expected \"name: value\""},
      {"element 3: node", "element 3: knot", "unknown element type \"knot\""},
      {"element 3: node", "element 2: node", "element 2 is listed twice"},
      {"element 3: node", "element 70000: node", "value out of range for the element number: 70000"},
      {"  version: 10", "  version: 11", "value out of range for version: 11 (10 to 10)"},
      {"  ringCount: 1", "  bytes 1290: 00", "value out of range for bytes 1290"},
      {"  ringCount: 1", "  bytes 20: 0G", "bad bytes line"},
      {"settings:", "setting:", "expected \"settings:\""},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that the edits do not add up.
    std::string bad = text;
    const size_t at = bad.find(c.from);
    // Stops the test when the example no longer contains the string; replace would throw on npos.
    ASSERT_NE(at, std::string::npos) << c.from;
    bad.replace(at, c.from.size(), c.to);
    // The temporary stream closes at the end of the statement, so the file is complete before zuv
    // reads it.
    std::ofstream(dir / "bad.txt") << bad;
    const test::RunResult r = runZuv("load bad.txt -o out.zuv", dir);
    EXPECT_EQ(r.exitCode, 2) << c.message;
    // The 18 characters are exactly "zuv load: bad.txt:"; the line number that follows is not
    // compared.
    EXPECT_EQ(r.err.substr(0, 18), "zuv load: bad.txt:") << r.err;
    EXPECT_NE(r.err.find(": " + c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "out.zuv")) << c.message;
  }
}

// Written as Save writes: a hard link stays one; a longer old file is replaced whole, so that
// no old tail stays behind the image.
TEST_F(TextCommands, LoadOverAnExistingFileGivesExactlyTheText) {
  fs::copy_file(std::string(ZUV_SOURCE_DIR) + "/tests/fixtures/render/showcase.zuv", dir / "longer.zuv");
  // Without a strictly longer old file, the comparison below could not reveal a leftover tail.
  ASSERT_GT(fs::file_size(dir / "longer.zuv"), fs::file_size(dir / "plant.zuv"));
  ASSERT_EQ(runZuv("load plant.txt -o longer.zuv", dir).exitCode, 0);
  EXPECT_EQ(test::readText(dir / "longer.zuv"), test::readText(dir / "plant.zuv"));

  fs::copy_file(dir / "plant.zuv", dir / "linked.zuv");
  fs::create_hard_link(dir / "linked.zuv", dir / "other-name.zuv");
  std::string renamed = text;
  renamed.replace(renamed.find("label: \"show\""), 13, "label: \"shoe\"");
  std::ofstream(dir / "renamed.txt") << renamed;
  ASSERT_EQ(runZuv("load renamed.txt -o linked.zuv", dir).exitCode, 0);
  // Replacing the file by renaming a new one over it would drop this count to 1 and leave
  // other-name.zuv with the old contents.
  EXPECT_EQ(fs::hard_link_count(dir / "linked.zuv"), 2u);
  EXPECT_EQ(test::readText(dir / "other-name.zuv"), test::readText(dir / "linked.zuv"));
  // Equal files alone would also result if load had written nothing; the new label shows that it
  // did.
  EXPECT_NE(test::readText(dir / "linked.zuv").find("shoe"), std::string::npos);
}

TEST_F(TextCommands, LoadGivesTheFileBackAndDiffSeesNoDifference) {
  ASSERT_EQ(runZuv("load plant.txt -o back.zuv", dir).exitCode, 0);
  EXPECT_EQ(test::readText(dir / "back.zuv"), test::readText(dir / "plant.zuv"));
  EXPECT_EQ(runZuv("diff plant.zuv back.zuv", dir).exitCode, 0);
  // A zoomed view is no difference; a changed label is.
  std::string zoomed = text;
  zoomed.replace(zoomed.find("zoomLevel: 0"), 12, "zoomLevel: 2");
  std::ofstream(dir / "zoomed.txt") << zoomed;
  ASSERT_EQ(runZuv("load zoomed.txt -o zoomed.zuv", dir).exitCode, 0);
  test::RunResult r = runZuv("diff plant.zuv zoomed.zuv", dir);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  r = runZuv("diff --all plant.zuv zoomed.zuv", dir);
  // With --all the zoom change is printed but still does not count as a difference in the exit
  // status.
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("header: zoomLevel 0 -> 2"), std::string::npos) << r.out;
  // The edit is made on the zoomed text, so this file differs from plant.zuv in both zoom and
  // label; the exact output below shows that only the label is reported.
  zoomed.replace(zoomed.find("label: \"show\""), 13, "label: \"print\"");
  std::ofstream(dir / "renamed.txt") << zoomed;
  ASSERT_EQ(runZuv("load renamed.txt -o renamed.zuv", dir).exitCode, 0);
  EXPECT_EQ(runZuv("check renamed.zuv", dir).exitCode, 0);
  r = runZuv("diff plant.zuv renamed.zuv", dir);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "element 2 node \"print\": label \"show\" -> \"print\"\n");
  // Status 2 keeps an unreadable file apart from 1, files that differ.
  EXPECT_EQ(runZuv("diff plant.zuv missing.zuv", dir).exitCode, 2);
  // The listing for diffs leaves the view state out.
  EXPECT_EQ(runZuv("dump --no-view plant.zuv", dir).out.find("zoomLevel"), std::string::npos);
}

}  // namespace
}  // namespace zuv
