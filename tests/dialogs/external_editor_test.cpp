// SPDX-License-Identifier: MIT
// The external-editor round trip with a real program: a small script in the fixtures stands
// in for the editor and rewrites temp.txt. Each test works in a fresh current directory.
#include "editing/external_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dialogs/comment_dialog.h"
#include "dialogs/element_fixture.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCannotOpen = "TALVEX could not open the temporary file \"temp.txt\".";
constexpr const char* kTruncated = "Comment, Condition, and Action elements can only store a text string of 1022";

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void writeFile(const fs::path& p, std::string_view bytes) {
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before a
  // program started next reads the file.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct ExternalEditor : ::testing::Test, ElementFixture {
  fs::path dir, previous;
  Record comment;
  const std::string oldText = "old text, long enough to leave bytes behind";

  // The directory is named after the running test and wiped first, so a temp.txt from an earlier
  // run cannot stand in for one a test leaves out, and copy_file, which fails on an existing
  // target, finds none.
  void SetUp() override {
    previous = fs::current_path();
    dir = fs::path(ZUV_BINARY_DIR) / "tests/external-editor" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/dialogs/fake_editor.sh", dir / "ed.sh");
    // From here on relative names such as temp.txt, in.txt and ./ed.sh resolve inside the test's
    // directory.
    fs::current_path(dir);
    host.runPrograms = true;
    // The round trip itself; asking before the diagram's editor runs is tested with trust.
    editor.trustEverything = true;
    // The setting is a command line: the script gets in.txt as its first argument and the round
    // trip adds temp.txt after it.
    db.setEditorFilename("./ed.sh in.txt");
    comment = add(ET_COMMENT);
    comment.setElementText(oldText);
  }
  // The current directory belongs to the whole process, so it is put back for the tests that
  // follow.
  void TearDown() override { fs::current_path(previous); }

  // Runs the round trip with temp.txt present and the editor writing `edited`.
  bool edit(std::string_view edited) {
    // An empty file is enough, but it must exist: the round trip does not create one, as the "no
    // temp.txt" case below shows.
    writeFile("temp.txt", "");
    writeFile("in.txt", edited);
    return runExternalEditor(editor, comment);
  }
};

TEST_F(ExternalEditor, TextComesBackUnderTheStoppingRules) {
  struct Case {
    const char* name;
    std::string edited, stored;
    bool truncated;
  };
  // Reading back stops at a Ctrl-Z (0x1a), at a long run of blanks or after 1022 characters. A run
  // of 40 blanks ends the text while 29 are kept, and exactly 1022 characters bring no message.
  // The literal "ab\x1a" "cd" is split because the hex escape would otherwise swallow the c and d
  // as further digits.
  const Case cases[] = {
      {"plain", "new\r\ntext", "new\r\ntext", false},
      {"2000 characters", std::string(2000, 'x'), std::string(1022, 'x'), true},
      {"exactly 1022", std::string(1022, 'y'), std::string(1022, 'y'), false},
      {"40 blanks and text after them", "abc" + std::string(40, ' ') + "def", "abc", false},
      {"29 blanks are text", "a" + std::string(29, ' ') + "b", "a" + std::string(29, ' ') + "b", false},
      {"a trailing Ctrl-Z", "done\x1a", "done", false},
      {"text after a Ctrl-Z", "ab\x1a" "cd", "ab", false},
      {"empty", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The old text is put back for each case because the check on leftover bytes compares against
    // it. The text begins at byte 196 of the record: for "abc" the NUL lands at 196 + 3 = 199, and
    // byte 200 must still hold oldText[4], the 't'. Stored texts reaching past the old 43
    // characters skip that check.
    comment.setElementText(oldText);
    host.clear();
    editor.diagramChanged = false;
    EXPECT_TRUE(edit(c.edited));
    EXPECT_EQ(comment.elementText(), c.stored);
    EXPECT_TRUE(editor.diagramChanged);
    if (c.truncated) expectMessages(host, {kTruncated});
    else EXPECT_TRUE(host.messages.empty()) << host.lastText();
    // The NUL goes at the stopping point; the old bytes after it stay.
    if (c.stored.size() + 1 < oldText.size())
      EXPECT_EQ(comment.data()[196 + c.stored.size() + 1], uint8_t(oldText[c.stored.size() + 1]));
  }
  EXPECT_TRUE(fs::exists("temp.txt"));  // left behind with the last text
}

TEST_F(ExternalEditor, TheEditorGetsTheElementsText) {
  // An editor that leaves the file as it is: the text goes out and comes back unchanged.
  db.setEditorFilename("true");
  writeFile("temp.txt", "something longer than the text");
  EXPECT_TRUE(runExternalEditor(editor, comment));
  EXPECT_EQ(readFile("temp.txt"), oldText);
  EXPECT_EQ(comment.elementText(), oldText);
  ASSERT_EQ(host.programsRun.size(), 1u);
  EXPECT_EQ(host.programsRun[0], (std::vector<std::string>{"true", "temp.txt"}));
}

TEST_F(ExternalEditor, AbandonedRoundTripsKeepTheText) {
  struct Case {
    const char* name;
    const char* setting;
    std::function<void()> prepare;
    const char* message;
    bool editorRuns;
  };
  // editorRuns also covers an attempted start: the program that does not exist is still recorded
  // in programsRun, whereas a bad setting or an unusable temp.txt stops the round trip before
  // that. With rm the editor runs and deletes the file, so it is the reading back that fails with
  // the cannot-open message.
  const Case cases[] = {
      {"no editor set", "", [] { writeFile("temp.txt", ""); },
       "You have not yet specified an external editor. Go to menu \"Control/Configuration.../Language & Editor...\"",
       false},
      {"blanks only", "   ", [] { writeFile("temp.txt", ""); }, "You have not yet specified an external editor.", false},
      {"no temp.txt", "./ed.sh in.txt", [] {}, kCannotOpen, false},
      {"temp.txt a symbolic link", "./ed.sh in.txt",
       [] {
         writeFile("target.txt", "precious");
         fs::create_symlink("target.txt", "temp.txt");
       },
       kCannotOpen, false},
      {"temp.txt a folder", "./ed.sh in.txt", [] { fs::create_directory("temp.txt"); }, kCannotOpen, false},
      {"a program that does not exist", "./no-such-editor -w", [] { writeFile("temp.txt", ""); },
       "TALVEX could not start the external editor \"./no-such-editor\"; the text is unchanged. Go to menu "
       "\"Control/Configuration.../Language & Editor...\" to choose the editor.",
       true},
      {"an unclosed quote", "'vi", [] { writeFile("temp.txt", ""); },
       "The external editor command \"'vi\" has a quote that is not closed.", false},
      {"an editor that removes temp.txt", "rm", [] { writeFile("temp.txt", ""); }, kCannotOpen, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // remove_all copes with a file, a folder or a link left by the previous case. It removes a
    // link without following it, so target.txt has to be deleted by itself.
    fs::remove_all("temp.txt");
    fs::remove("target.txt");
    host.clear();
    host.programsRun.clear();
    editor.diagramChanged = false;
    db.setEditorFilename(c.setting);
    c.prepare();
    writeFile("in.txt", "edited");
    EXPECT_FALSE(runExternalEditor(editor, comment));
    EXPECT_EQ(comment.elementText(), oldText);
    EXPECT_FALSE(editor.diagramChanged);
    expectMessages(host, {c.message});
    EXPECT_EQ(host.programsRun.size(), c.editorRuns ? 1u : 0u);
    if (std::string(c.name) == "no temp.txt") EXPECT_FALSE(fs::exists("temp.txt"));  // never created
    if (fs::exists("target.txt")) EXPECT_EQ(readFile("target.txt"), "precious");
  }
}

TEST_F(ExternalEditor, ShellSyntaxInTheSettingStartsOnlyTheNamedProgram) {
  for (const char* setting : {"./ed.sh in.txt ; touch pwned", "./ed.sh in.txt $(touch pwned) `touch pwned`"}) {
    SCOPED_TRACE(setting);
    db.setEditorFilename(setting);
    EXPECT_TRUE(edit("safe"));
    EXPECT_EQ(comment.elementText(), "safe");
    EXPECT_FALSE(fs::exists("pwned"));
    // The words reached the editor as plain arguments, temp.txt last.
    const std::string args = readFile("editor-args.txt");
    // The script records one argument per line: "in.txt" and its newline are the first 7
    // characters, "temp.txt" and its newline the last 9.
    EXPECT_EQ(args.substr(0, 7), "in.txt\n");
    EXPECT_EQ(args.substr(args.size() - 9), "temp.txt\n");
    // The word turns up as an argument although no file of that name was created, so no shell
    // interpreted the setting.
    EXPECT_NE(args.find("pwned"), std::string::npos);
  }
}

TEST_F(ExternalEditor, AFailedWriteAbandonsTheRoundTrip) {
  struct FullDisk : FileSystem {
    ssize_t write(int, const void*, size_t) override {
      errno = ENOSPC;
      return -1;
    }
  } full;
  // temp.txt exists, so the failure comes from writing the element's text into it, before an
  // editor is started.
  editor.fileSystem = &full;
  writeFile("temp.txt", "");
  EXPECT_FALSE(runExternalEditor(editor, comment));
  EXPECT_TRUE(host.programsRun.empty());
  expectMessages(host, {"TALVEX could not write the temporary file \"temp.txt\"."});
  EXPECT_EQ(comment.elementText(), oldText);
}

TEST_F(ExternalEditor, TheDialogButtonClosesWithoutStoringTheOtherControls) {
  auto d = open<CommentDialog>(comment);
  // Both edits stay in the controls: the button stores the editor's text in the record and closes,
  // so neither the typed text nor the font bits 0x18 may appear there.
  d->click(TextElementDialog::kFont4);
  d->setText(TextElementDialog::kText, "typed");
  writeFile("temp.txt", "");
  writeFile("in.txt", "from the editor");
  d->click(TextElementDialog::kExternalEditor);
  EXPECT_TRUE(d->closeRequested());
  EXPECT_EQ(comment.elementText(), "from the editor");
  EXPECT_EQ(comment.status() & 0x18, 0);

  // A failed round trip keeps the dialog open.
  fs::remove("temp.txt");
  auto again = open<CommentDialog>(comment);
  again->click(TextElementDialog::kExternalEditor);
  EXPECT_FALSE(again->closeRequested());
}

}  // namespace
}  // namespace zuv::test
