// SPDX-License-Identifier: MIT
// The exit-status table: every command (and talvex) exits 0 on success, 1 for findings or a
// failure, 2 for unreadable input and 64 for a usage error.
#include <gtest/gtest.h>

#include "zuv_runner.h"

namespace zuv {
namespace {

namespace fsys = std::filesystem;

// The arguments are shell text, so a case can also redirect standard input, as the generate case
// with "-" does.
struct StatusCase {
  std::string args;
  int status;
};

class ExitStatus : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name has no test part, so the tests of one process share the path one after the other.
    // They rely on TearDown, since copy_file throws when good.zuv is already there.
    dir_ = fsys::temp_directory_path() / ("zuv-status-" + std::to_string(::getpid()));
    fsys::create_directories(dir_ / "out");
    fsys::copy_file(fsys::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", dir_ / "good.zuv");
    std::string bytes = test::readText(dir_ / "good.zuv");
    // One changed bit leaves the file readable with a wrong checksum, which check reports as 1.
    // The first 100 bytes alone do not even hold the header and give 2.
    bytes[40] ^= 1;
    std::ofstream(dir_ / "changed.zuv", std::ios::binary) << bytes;
    std::ofstream(dir_ / "short.zuv", std::ios::binary) << bytes.substr(0, 100);
    std::ofstream(dir_ / "quiet.replay") << "tick\n";
    // The script waits for something that does not appear, so replay ends with 1, while
    // quiet.replay succeeds with 0.
    std::ofstream(dir_ / "expect.replay") << "expect something never shown\n";
    std::ofstream(dir_ / "bad.txt") << "zuv text 1\nno such field: 1\n";
  }
  void TearDown() override { fsys::remove_all(dir_); }

  void expectStatuses(const std::vector<StatusCase>& cases, const std::string& program = test::zuvBinary()) {
    for (const StatusCase& c : cases) {
      // The offscreen platform lets the Qt programs run without a display. Output is discarded
      // because only the status counts here.
      const std::string command = "cd '" + dir_.string() + "' && QT_QPA_PLATFORM=offscreen '" + program + "' " +
                                  c.args + " >/dev/null 2>&1";
      const int status = std::system(command.c_str());
      // A program killed by a signal has no exit status, so the assertion ends the table there; a
      // wrong status is only recorded and the remaining cases still run.
      ASSERT_TRUE(WIFEXITED(status)) << c.args;
      EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    }
  }
  fsys::path dir_;
};

TEST_F(ExitStatus, TheCommandsWithoutQt) {
  // Some rows differ only in the kind of error: node 0 is a failure (1), while 99999 is rejected
  // as an argument (64). Saving back is a usage error when the diagram comes from standard input.
  expectStatuses({
      {"new fresh.zuv --project 1", 0},
      {"new good.zuv --project 1", 1},
      {"new x.zuv --project 0", 64},
      {"info good.zuv", 0},
      {"info missing.zuv", 2},
      {"info short.zuv", 2},
      {"info", 64},
      {"check good.zuv", 0},
      {"check changed.zuv", 1},
      {"check short.zuv", 2},
      {"check --format xml good.zuv", 64},
      {"lint good.zuv", 0},
      {"lint missing.zuv", 2},
      {"lint --nope good.zuv", 64},
      {"dump good.zuv", 0},
      {"dump short.zuv", 2},
      {"dump good.zuv good.zuv", 64},
      {"text good.zuv", 0},
      {"text short.zuv", 2},
      {"text", 64},
      {"load bad.txt -o x.zuv", 2},
      {"load missing.txt -o x.zuv", 2},
      {"load bad.txt", 64},
      {"diff good.zuv good.zuv", 0},
      {"diff good.zuv short.zuv", 2},
      {"diff good.zuv", 64},
      {"merge good.zuv missing.zuv good.zuv", 2},
      {"merge good.zuv", 64},
      {"generate good.zuv 3 -C out", 0},
      {"generate good.zuv 0 -C out", 1},
      {"generate missing.zuv 3", 2},
      {"generate good.zuv 99999", 64},
      {"generate - 3 --save < good.zuv", 64},
      {"bogus", 64},
      {"", 64},
      {"--version", 0},
      {"--help", 0},
  });
}

TEST_F(ExitStatus, TheDrawingCommands) {
  if (!fsys::exists(std::string(ZUV_BINARY_DIR) + "/cli/zuv-qt")) GTEST_SKIP() << "built without Qt";
  // The output name selects the picture format, so "-" alone is a usage error and needs --format.
  // A folder that does not exist is a failure to write, hence 1 and not 2.
  expectStatuses({
      {"render good.zuv -o out/a.png", 0}, {"render good.zuv -o no/such/folder/a.png", 1},
      {"render missing.zuv -o out/a.png", 2}, {"render good.zuv -o out/a.bmp", 64}, {"render good.zuv -o -", 64},
      {"replay good.zuv quiet.replay", 0}, {"replay good.zuv expect.replay", 1},
      {"replay good.zuv missing.replay", 2}, {"replay short.zuv quiet.replay", 2}, {"replay good.zuv", 64},
      {"render good.zuv -o - --format svg", 0},
  });
}

TEST_F(ExitStatus, Talvex) {
  const std::string talvex = std::string(ZUV_BINARY_DIR) + "/app/talvex";
  if (!fsys::exists(talvex)) GTEST_SKIP() << "built without the editor";
  // The editor follows the same table as zuv and takes at most one file; a second one is a usage
  // error.
  expectStatuses({{"--version", 0}, {"--help", 0}, {"--bogus", 64}, {"a.zuv b.zuv", 64}}, talvex);
}

}  // namespace
}  // namespace zuv
