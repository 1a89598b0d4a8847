// SPDX-License-Identifier: MIT
// zuv generate for build tools: --list names the files a run writes and writes none,
// --depfile makes them depend on the diagram and the text files inserted, --template
// generates with a template's settings; checked against what a run writes.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "generator_harness.h"
#include "support/mcs51_tools.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> filesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A diagram whose run writes a source and a header and inserts a text file's contents.
class BuildIntegration : public testing::Test {
 protected:
  void SetUp() override {
    Record f = h.build.node("main");
    h.build.textFileIcon(f, 0x20, "insert dir/part.txt");
    h.editor.db.setSourceFileOptions(0x01);
    fs::create_directories(h.path("out/insert dir"));
    std::ofstream(h.path("out/insert dir/part.txt")) << "/* inserted */";
    ASSERT_TRUE(writeDiagramFile(h.editor.db, h.path("plant.zuv").string()));
  }
  CommandResult zuv(const std::string& args) {
    return runCommand("cd " + shellQuoted(h.path("").string()) + " && " + std::string(ZUV_BINARY_DIR) +
                      "/cli/zuv generate plant.zuv 0 -C out " + args);
  }
  GeneratorHarness h;
};

TEST_F(BuildIntegration, ListNamesTheFilesARunWritesAndWritesNone) {
  const CommandResult listed = zuv("--list");
  ASSERT_EQ(listed.status, 0) << listed.output;
  EXPECT_EQ(listed.output, "out/S0E0.C\nout/S0E0.h\n");
  EXPECT_EQ(filesIn(h.path("out")), std::vector<std::string>{"insert dir"});

  const CommandResult run = zuv("--depfile deps.d");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(filesIn(h.path("out")), (std::vector<std::string>{"S0E0.C", "S0E0.h", "insert dir"}));
  EXPECT_NE(readFile(h.path("out/S0E0.C")).find("/* inserted */"), std::string::npos);
  EXPECT_EQ(readFile(h.path("deps.d")), "out/S0E0.C out/S0E0.h: plant.zuv \\\n  out/insert\\ dir/part.txt\n");
}

// make reads the rule back: a diagram name with a backslash, blanks, '#' and '$' is found as a
// prerequisite, and the output is made again once the diagram is newer.
TEST_F(BuildIntegration, MakeFindsADiagramWithAnOddNameInTheDepfile) {
  if (!haveProgram("make")) GTEST_SKIP() << "make is not installed";
  const std::string odd = "odd\\name #1 $x.zuv";
  fs::copy_file(h.path("plant.zuv"), h.path(odd));
  const std::string at = "cd " + shellQuoted(h.path("").string()) + " && ";
  const CommandResult run = runCommand(at + std::string(ZUV_BINARY_DIR) + "/cli/zuv generate " + shellQuoted(odd) +
                                       " 0 -C out --depfile deps.d");
  ASSERT_EQ(run.status, 0) << run.output;
  std::ofstream(h.path("Makefile")) << "include deps.d\nout/S0E0.C:\n\t@echo made\n";
  const CommandResult upToDate = runCommand(at + "make -q out/S0E0.C");
  EXPECT_EQ(upToDate.status, 0) << upToDate.output << readFile(h.path("deps.d"));
  fs::last_write_time(h.path(odd), fs::last_write_time(h.path("out/S0E0.C")) + std::chrono::seconds(5));
  EXPECT_EQ(runCommand(at + "make -q out/S0E0.C").status, 1) << "a newer diagram makes the C again";
}

TEST_F(BuildIntegration, ARunThatStopsListsNothingAndWritesNoDepfile) {
  h.editor.db.recordAt(0).setReturnedType("");
  ASSERT_TRUE(writeDiagramFile(h.editor.db, h.path("plant.zuv").string()));
  for (const char* args : {"--list", "--depfile deps.d"}) {
    const CommandResult run = zuv(args);
    EXPECT_EQ(run.status, 1) << args;
    EXPECT_NE(run.output.find("Hey, you haven't properly entered the prototype"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("out/S0E0"), std::string::npos) << run.output;
  }
  EXPECT_FALSE(fs::exists(h.path("deps.d")));
}

TEST_F(BuildIntegration, TemplateGivesItsSettingsToTheRunOnly) {
  const std::string before = readFile(h.path("plant.zuv"));
  const CommandResult run = zuv("--template host --list");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "out/S0E0.c\n") << "the host template's extension and one file";
  EXPECT_EQ(readFile(h.path("plant.zuv")), before);
  // The template's file is an input of the run like the diagram.
  fs::copy_file(h.path("plant.zuv"), h.path("my settings.zuv"));
  const CommandResult own = zuv("--template 'my settings.zuv' --depfile deps.d");
  ASSERT_EQ(own.status, 0) << own.output;
  EXPECT_EQ(readFile(h.path("deps.d")),
            "out/S0E0.C out/S0E0.h: plant.zuv \\\n  my\\ settings.zuv \\\n  out/insert\\ dir/part.txt\n");
  const CommandResult unknown = zuv("--template nosuch");
  EXPECT_EQ(unknown.status, 64);
  EXPECT_NE(unknown.output.find("no template named nosuch (installed: host sdcc)"), std::string::npos)
      << unknown.output;
}

}  // namespace
}  // namespace zuv::test
