// SPDX-License-Identifier: MIT
// zuv generate, run as a user runs it: on the fixture diagram file, from a scratch directory.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "file_names/save_names.h"
#include "files/zuv_format.h"
#include "generator_harness.h"
#include "platform/file_io.h"
#include "support/diagram_builder.h"

namespace zuv::test {
namespace {

// Each test starts the built command-line program through the shell, the way a user would, and
// judges it by exit code, the text on stderr and the files left behind. The fixture class gives
// every test a new scratch directory holding a copy of the sample diagram, and keeps that copy's
// bytes as the baseline. Tests that need a different diagram load those bytes into an in-process
// database, edit records, refresh the checksum and save the result under another name. The command
// then reads that saved file, so the edits reach it only through the disk.
const std::string kFixture = std::string(ZUV_SOURCE_DIR) + "/tests/fixtures/codegen/worked-example.zuv";

// A file that is missing or cannot be opened reads as an empty string. Binary mode keeps CR LF
// pairs intact for the byte comparisons.
std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CommandResult {
  int exitCode;
  std::string errors;
};

// Runs "zuv generate ARGS" in `dir`, capturing stderr.
CommandResult generate(const std::filesystem::path& dir, const std::string& args) {
  // The capture file sits in the scratch directory while the command runs and is deleted before
  // returning, so tests do not find it among the outputs.
  const std::filesystem::path errors = dir / "stderr.txt";
  // `args` is left unquoted so that the shell splits it into separate arguments, while the paths
  // are single-quoted and so must not contain a single quote. The redirections belong to the
  // second command only; a message from a failing cd is not captured.
  const std::string command = "cd '" + dir.string() + "' && '" + std::string(ZUV_BINARY_DIR) + "/cli/zuv' generate " +
                              args + " 2>'" + errors.string() + "' >/dev/null";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: on Linux an exit code of 64 arrives as
  // 16384 and WEXITSTATUS turns it back into 64. A run ended by a signal gives -1, which no
  // expected code equals.
  CommandResult run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(errors)};
  std::filesystem::remove(errors);
  return run;
}

class GenerateCommand : public testing::Test {
 protected:
  // copy_file throws if the target exists; that cannot happen here because googletest builds a new
  // fixture object, and with it a new directory, for each test.
  void SetUp() override {
    std::filesystem::copy_file(kFixture, scratch.path("pump.zuv"));
    original = readFile(scratch.path("pump.zuv"));
  }
  GeneratorHarness scratch;
  std::string original;
};

TEST_F(GenerateCommand, WritesTheFileAsTheEditorDoesAndLeavesTheDiagramAlone) {
  std::filesystem::create_directory(scratch.path("out"));
  const CommandResult run = generate(scratch.path(""), "pump.zuv 3 -C out");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  const std::string text = readFile(scratch.path("out/S0E3.C"));
  // rfind with position 0 can match only at the start of the text, so this checks the prefix and
  // leaves the rest of the file open.
  EXPECT_EQ(text.rfind("/* C code generated for node labeled \"main\"*/\r\n/* by TALVEX, https://talvex.example.org */\r\n\r\n"
                       "/* TALVEX diagram filename: pump.zuv */\r\n\r\n\r\n\r\n       void  main(void) ;\r\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("     show(x);\r\n"), std::string::npos);
  EXPECT_EQ(readFile(scratch.path("pump.zuv")), original);
}

// Element 3 is valid in each of these runs, so the message must name the second number alone. The
// missing S0E3.C shows that one bad number stops the output for the good one too.
TEST_F(GenerateCommand, RefusesNumbersThatAreNotElements) {
  for (const char* number : {"8", "10", "99", "x", "-1"}) {
    const CommandResult run = generate(scratch.path(""), std::string("pump.zuv 3 ") + number);
    EXPECT_EQ(run.exitCode, 64) << number;
    EXPECT_EQ(run.errors, "zuv generate: NODE " + std::string(number) + ": Invalid or out-of-range element number.\n")
        << number;
    EXPECT_FALSE(scratch.exists("S0E3.C")) << number;
  }
}

TEST_F(GenerateCommand, AStoppedRunReportsItsMessageAndFocus) {
  // Unlike the refused numbers above, 0 passes the argument check and fails during generation,
  // hence exit code 1 instead of 64 and a focus line.
  const CommandResult run = generate(scratch.path(""), "pump.zuv 3 0");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.errors, "You must highlight first node in 1-thread sub-diagram\nfocus: element 0\n");
  EXPECT_EQ(readFile(scratch.path("pump.zuv")), original);
}

// A diagram's custom file name that leads outside -C DIR (or the current directory) is
// refused with a message naming the element and the name, unless --allow-outside is given.
TEST_F(GenerateCommand, FileNamesThatLeadOutsideTheDirectoryAreRefused) {
  std::filesystem::create_directory(scratch.path("out"));
  // This link points from inside the output directory back to its parent, so up/linked.c leads
  // outside although the name has no ".." and is not absolute.
  std::filesystem::create_directory_symlink(scratch.path(""), scratch.path("out/up"));
  const std::string absolute = scratch.path("abs.c").string();
  for (const std::string& name : {std::string("../x.c"), absolute, std::string("up/linked.c")}) {
    SCOPED_TRACE(name);
    DiagramDatabase db;
    db.replaceBlock(std::vector<uint8_t>(original.begin(), original.end()));
    Record main = db.recordAt(3);
    // Clears bits 3 and 4, then sets bit 3, keeping the other flags: 0x15 becomes 0x05 and then
    // 0x0D.
    main.setStyleFlags(uint8_t((main.styleFlags() & ~0x18) | 0x08));
    main.setFilespec(name);
    // The checksum has to be computed after the last record edit, or the stored value would not
    // match the saved image.
    db.setChecksum(computeChecksum(db));
    std::filesystem::remove(scratch.path("custom.zuv"));
    ASSERT_TRUE(saveDiagramImage(scratch.path("custom.zuv").string(), db.block()));
    CommandResult run = generate(scratch.path(""), "custom.zuv 3 -C out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "The file name \"" + name + "\" of element 3 leads outside the output directory out; "
                          "nothing was written (--allow-outside lets a diagram write there).\nfocus: element 3\n");
    // All three names end up directly in the scratch directory, the parent of out, so one check by
    // plain file name covers both the refused and the allowed run.
    const std::string landed = name == absolute ? "abs.c" : name == "../x.c" ? "x.c" : "linked.c";
    EXPECT_FALSE(scratch.exists(landed));
    run = generate(scratch.path(""), "custom.zuv 3 -C out --allow-outside");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_TRUE(scratch.exists(landed));
    std::filesystem::remove(scratch.path(landed));
  }
}

// A text-file icon is read only inside the diagram's folder and -C DIR, links resolved: a
// file elsewhere stops the run with a message naming the icon and the file, and the older
// output stays byte for byte; --allow-outside reads it.
TEST_F(GenerateCommand, TextFilesOutsideTheDiagramsFolderAndTheDirectoryAreNotRead) {
  namespace fs = std::filesystem;
  fs::create_directory(scratch.path("diagrams"));
  fs::create_directory(scratch.path("out"));
  std::ofstream(scratch.path("secret.txt")) << "int secret;";
  std::ofstream(scratch.path("out/inc.txt")) << "int fromOut;";
  std::ofstream(scratch.path("diagrams/part.txt")) << "int fromDiagram;";
  fs::create_symlink(scratch.path("secret.txt"), scratch.path("out/leak.txt"));
  fs::create_directory_symlink(scratch.path("diagrams"), scratch.path("out/linked"));
  // Rebuilds the diagram from the untouched bytes, so icons do not pile up between calls. The
  // icon's index is returned because the expected message names it.
  auto withIcon = [&](const std::string& filespec) {
    DiagramDatabase db;
    db.replaceBlock(std::vector<uint8_t>(original.begin(), original.end()));
    DiagramBuilder b(db);
    b.skipTo(db.recordCount());
    const uint32_t icon = b.textFileIcon(db.recordAt(3), 0x20, filespec).index();
    db.setChecksum(computeChecksum(db));
    fs::remove(scratch.path("diagrams/icon.zuv"));
    // EXPECT is used because ASSERT returns without a value, which does not compile in a lambda
    // that returns a number.
    EXPECT_TRUE(saveDiagramImage(scratch.path("diagrams/icon.zuv").string(), db.block()));
    return icon;
  };
  // The names are relative to the output directory: inc.txt exists only there, the second climbs
  // out into the diagram's folder, and the third reaches that folder through a link.
  for (const std::string name : {"inc.txt", "../diagrams/part.txt", "linked/part.txt"}) {
    SCOPED_TRACE(name);
    withIcon(name);
    const CommandResult run = generate(scratch.path(""), "diagrams/icon.zuv 3 -C out");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    // The prefix "int from" matches the contents of both readable files.
    EXPECT_NE(readFile(scratch.path("out/S0E3.C")).find("int from"), std::string::npos);
  }
  struct Case {
    std::string filespec, resolved, inserted;
  };
  // For leak.txt the message must show the link's target, not the link, although the link itself
  // lies in the output directory.
  for (const Case& c : {Case{"/etc/passwd", "/etc/passwd", "root:"},
                        Case{"../secret.txt", scratch.path("secret.txt").string(), "int secret;"},
                        Case{"leak.txt", scratch.path("secret.txt").string(), "int secret;"}}) {
    SCOPED_TRACE(c.filespec);
    // The older output comes from the run before: the loop above for the first case, the
    // --allow-outside run of the preceding case for the others.
    const std::string older = readFile(scratch.path("out/S0E3.C"));
    const uint32_t icon = withIcon(c.filespec);
    CommandResult run = generate(scratch.path(""), "diagrams/icon.zuv 3 -C out");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.errors, "The text-file icon " + std::to_string(icon) + " names \"" + c.filespec + "\", which is " +
                              c.resolved + ", outside the diagram's folder and the output directory, so it is not "
                              "read; code generation stopped and nothing was written (--allow-outside lets a diagram "
                              "read there).\nfocus: element " + std::to_string(icon) + "\n");
    EXPECT_EQ(readFile(scratch.path("out/S0E3.C")), older);
    run = generate(scratch.path(""), "diagrams/icon.zuv 3 -C out --allow-outside");
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(readFile(scratch.path("out/S0E3.C")).find(c.inserted), std::string::npos);
  }
}

TEST_F(GenerateCommand, SaveWritesTheWriteBacksWithAFreshChecksum) {
  {
    // Eight extra bytes follow the diagram image. The enclosing block closes the stream, so they
    // are on disk before the file is read back.
    std::ofstream tail(scratch.path("pump.zuv"), std::ios::binary | std::ios::app);
    tail << "old tail";
  }
  const std::string before = readFile(scratch.path("pump.zuv"));
  const CommandResult run = generate(scratch.path(""), "pump.zuv 3 --save");
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  const std::string after = readFile(scratch.path("pump.zuv"));
  // Equal size together with the surviving tail shows that saving overwrites the image in place,
  // without truncating or extending the file.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(after.size() - 8), "old tail");
  EXPECT_EQ(after.substr(4, 26), before.substr(4, 26)) << "the view origin is kept";
  DiagramDatabase db;
  db.replaceBlock(std::vector<uint8_t>(after.begin(), after.end()));
  EXPECT_EQ(db.checksum(), computeChecksum(db));
  Record main = db.recordAt(3), show = db.recordAt(7);
  EXPECT_EQ(main.color(), 0x0000FFFFu);
  EXPECT_EQ(main.nodeVisibility(), 0x04);
  // Both records carry file number 3, matching the 3 in S0E3.C, the file that holds the code of
  // both.
  EXPECT_EQ(main.fileNumber(), 3);
  EXPECT_EQ(show.threadDepth(), 1);
  EXPECT_EQ(show.fileNumber(), 3);
}

TEST_F(GenerateCommand, RefusesFilesItCannotUse) {
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the command starts.
  std::ofstream(scratch.path("short.zuv"), std::ios::binary) << original.substr(0, 20000);
  std::string newer = original;
  // Only this byte differs from the valid fixture, so the E004 result depends on it alone.
  newer[4] = 11;
  std::ofstream(scratch.path("newer.zuv"), std::ios::binary) << newer;
  struct Case {
    const char* file;
    const char* errorStart;
  } cases[] = {{"missing.zuv", "zuv generate: missing.zuv: E001:"},
               {"short.zuv", "zuv generate: short.zuv: E005: The file you have tried to open is damaged"},
               {"newer.zuv", "zuv generate: newer.zuv: E004:"}};
  for (const Case& c : cases) {
    const CommandResult run = generate(scratch.path(""), std::string(c.file) + " 3");
    EXPECT_EQ(run.exitCode, 2) << c.file;
    EXPECT_EQ(run.errors.rfind(c.errorStart, 0), 0u) << run.errors;
  }
}

}  // namespace
}  // namespace zuv::test
