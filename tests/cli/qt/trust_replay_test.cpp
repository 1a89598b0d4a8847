// SPDX-License-Identifier: MIT
// zuv replay on what a sender controls: script files that are not plain files, and diagrams
// that name programs to run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/zuv_runner.h"
#include "database/diagram_database.h"
#include "support/diagram_builder.h"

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

// A diagram whose execution icon runs "touch pwned" when double-clicked.
void writeCommandDiagram(const fs::path& path) {
  DiagramDatabase db;
  db.resetToTemplate();
  DiagramBuilder b(db);
  b.skipTo(db.recordCount());
  Record icon = b.element(ET_EXEC_ICON, DiagramBuilder::handlerRowFor(ET_EXEC_ICON), 100, 100, 32, 32);
  icon.setCenterX(116), icon.setCenterY(116);
  icon.setStyleFlags(0x10);
  icon.setFilespec("touch pwned");
  db.setProjectNumber(1);
  ASSERT_TRUE(writeDiagramFile(db, path.string()));
}

// The question is a message box of the replay: refused by default, agreed to by an answer,
// and not asked with --trust.
TEST_F(ReplayOfOutsideInput, AProgramTheDiagramNamesRunsOnlyWhenTrusted) {
  writeCommandDiagram(dir_ / "received.zuv");
  const std::string question =
      "message [TALVEX] This diagram asks TALVEX to run touch pwned. Run programs named by this diagram?\n";
  struct Case {
    const char* name;
    std::string script, options;
    bool asked, runs;
  };
  for (const Case& c : {Case{"unanswered", "dblclick 116 116\n", "", true, false},
                        Case{"answered no", "answer no\ndblclick 116 116\n", "", true, false},
                        Case{"answered yes", "answer yes\ndblclick 116 116\n", "", true, true},
                        Case{"--trust", "dblclick 116 116\n", "--trust ", false, true}}) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "pwned");
    std::ofstream(dir_ / "script.replay") << c.script;
    const RunResult r = run("replay " + c.options + "received.zuv script.replay");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.find(question) != std::string::npos, c.asked) << r.out;
    EXPECT_EQ(r.out.find("program [touch] [pwned] started\n") != std::string::npos, c.runs) << r.out;
    EXPECT_EQ(fs::exists(dir_ / "pwned"), c.runs);
  }
}

}  // namespace
}  // namespace zuv::test
