// SPDX-License-Identifier: MIT
// zuv replay on what a sender controls: script files that are not plain files, and diagrams
// whose settings name programs to run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/zuv_runner.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

class ReplayOfOutsideInput : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zuv-trust-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  RunResult run(const std::string& args) { return runZuv(args, dir_); }
  fs::path dir_;
};

// A FIFO with no writer, an endless device and a directory are refused at once.
TEST_F(ReplayOfOutsideInput, AScriptThatIsNotARegularFileIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir_ / "script.fifo").c_str(), 0600), 0);
  fs::create_directory(dir_ / "scripts");
  for (const std::string script : {"script.fifo", "/dev/zero", "scripts"}) {
    SCOPED_TRACE(script);
    const RunResult r = run("replay - " + script);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "zuv replay: cannot read the script " + script + ": not a regular file\n");
    EXPECT_EQ(r.out, "");
  }
  const RunResult missing = run("replay - none.replay");
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.err, "zuv replay: cannot read the script none.replay: No such file or directory\n");
}

TEST_F(ReplayOfOutsideInput, AScriptLargerThanSixteenMegabytesIsRefused) {
  fs::resize_file((std::ofstream(dir_ / "big.replay"), dir_ / "big.replay"), 16u * 1024 * 1024 + 1);
  const RunResult r = run("replay - big.replay");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err.rfind("zuv replay: cannot read the script big.replay: ", 0), 0u) << r.err;
}

}  // namespace
}  // namespace zuv::test
