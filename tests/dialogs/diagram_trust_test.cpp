// SPDX-License-Identifier: MIT
// Programs a received diagram names (its editor setting, a command action, the text-file
// actions) start only after the user agreed for that diagram; "Run always" is kept per
// diagram and program string across restarts; the user's own editor needs no question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dialogs/element_fixture.h"
#include "editing/double_click.h"
#include "editing/external_editor.h"
#include "session/diagram_trust.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHostileSetting = "sh -c \"touch pwned\" x";
const std::string kHostileQuestion =
    "This diagram asks TALVEX to run sh -c \"touch pwned\" x temp.txt. Run programs named by this diagram?";

// A received diagram (a file in a folder of its own) with a comment to edit, the trust store
// beside it, run in that folder.
struct DiagramTrust : ::testing::Test, ElementFixture {
  fs::path dir, previous;
  Record comment;

  void SetUp() override {
    previous = fs::current_path();
    dir = fs::path(ZUV_BINARY_DIR) / "tests/diagram-trust" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir / "config");
    fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/dialogs/fake_editor.sh", dir / "ed.sh");
    fs::current_path(dir);
    std::ofstream("received.zuv") << "diagram";
    std::ofstream("temp.txt");
    std::ofstream("in.txt") << "edited";
    open(editor, "received.zuv");
    host.runPrograms = true;
    db.setEditorFilename(kHostileSetting);
    comment = add(ET_COMMENT);
  }
  void TearDown() override { fs::current_path(previous); }

  // The editor of a session (a restart is another one) with the store in dir/config.
  void open(Editor& e, const std::string& file) {
    e.trust = TrustStore((dir / "config/trusted-diagrams").string());
    e.currentFileName = file;
    e.fileOpen = true;
  }
  // The trust questions shown so far.
  std::vector<std::string> questions() const {
    std::vector<std::string> out;
    for (const ShownMessage& m : host.messages)
      if (m.buttons == MessageButtons::RunAlwaysCancel) out.push_back(m.text);
    return out;
  }
};

TEST_F(DiagramTrust, TheDiagramsEditorRunsNothingUntilTrustedThenExactlyTheNamedProgram) {
  host.answers = {MessageResult::Cancel};
  EXPECT_FALSE(runExternalEditor(editor, comment));
  EXPECT_TRUE(host.programsRun.empty());
  EXPECT_FALSE(fs::exists("pwned"));
  ASSERT_EQ(questions(), std::vector<std::string>{kHostileQuestion});
  EXPECT_EQ(host.messages.back().caption, "TALVEX");

  host.answers = {MessageResult::Yes};
  EXPECT_TRUE(runExternalEditor(editor, comment));
  EXPECT_EQ(host.programsRun, (std::vector<std::vector<std::string>>{{"sh", "-c", "touch pwned", "x", "temp.txt"}}));
  EXPECT_TRUE(fs::exists("pwned"));
  // "Run" holds for this diagram until the program ends; a restart asks again.
  EXPECT_TRUE(runExternalEditor(editor, comment));
  EXPECT_EQ(questions().size(), 2u);
  FakeHost otherHost;
  Editor restarted(otherHost);
  open(restarted, "received.zuv");
  restarted.db.setEditorFilename(kHostileSetting);
  EXPECT_FALSE(runExternalEditor(restarted, comment));
  EXPECT_EQ(otherHost.messages.front().text, kHostileQuestion);
}

TEST_F(DiagramTrust, RunAlwaysSurvivesARestartUntilTheProgramStringChanges) {
  db.setEditorFilename("./ed.sh in.txt");
  host.answers = {MessageResult::Always};
  EXPECT_TRUE(runExternalEditor(editor, comment));
  EXPECT_EQ(comment.elementText(), "edited");

  FakeHost otherHost;
  otherHost.runPrograms = true;
  Editor restarted(otherHost);
  // The same file by another name is the same diagram.
  open(restarted, "./config/../received.zuv");
  restarted.db.setEditorFilename("./ed.sh in.txt");
  EXPECT_TRUE(runExternalEditor(restarted, comment));
  EXPECT_TRUE(otherHost.messages.empty());
  EXPECT_EQ(otherHost.programsRun.size(), 1u);

  // Another program string, or the same one in another diagram, asks again.
  restarted.db.setEditorFilename("./ed.sh  in.txt");
  EXPECT_FALSE(runExternalEditor(restarted, comment));
  restarted.db.setEditorFilename("./ed.sh in.txt");
  fs::copy_file("received.zuv", "copy.zuv");
  open(restarted, "copy.zuv");
  EXPECT_FALSE(runExternalEditor(restarted, comment));
  EXPECT_EQ(otherHost.messages.size(), 2u);
  EXPECT_EQ(otherHost.programsRun.size(), 1u);
}

// The question shows the whole command on one line: line breaks in a word could push the
// arguments that matter below what the box shows.
TEST_F(DiagramTrust, TheQuestionShowsControlCharactersByName) {
  db.setEditorFilename(std::string("vi \"\n\n\n\r\x01\x7f\" -c '!touch pwned'"));
  host.answers = {MessageResult::Cancel};
  EXPECT_FALSE(runExternalEditor(editor, comment));
  EXPECT_EQ(questions(), std::vector<std::string>{"This diagram asks TALVEX to run vi \"\\n\\n\\n\\r\\x01\\x7f\" -c "
                                                  "\"!touch pwned\" temp.txt. Run programs named by this diagram?"});
  EXPECT_TRUE(host.programsRun.empty());
}

TEST_F(DiagramTrust, TheUsersOwnEditorWinsWithoutAQuestion) {
  editor.userEditor = "./ed.sh in.txt";
  EXPECT_TRUE(runExternalEditor(editor, comment));
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_EQ(host.programsRun, (std::vector<std::vector<std::string>>{{"./ed.sh", "in.txt", "temp.txt"}}));
}

// The user's own editor runs without a question, so a file name the diagram gives must not
// reach it as an option ("+!cmd" and "--cmd" run commands in some editors): it is taken
// beside the diagram, as an absolute path.
TEST_F(DiagramTrust, TheDiagramsFileNameNeverReachesTheUsersEditorAsAnOption) {
  editor.currentFileName = "/work/project/d.zuv";
  editor.userEditor = "vi";
  for (const std::string name : {"+!touch pwned", "--cmd=!touch pwned", "-c"}) {
    SCOPED_TRACE(name);
    host.programsStarted.clear();
    Record icon = add(ET_TEXTFILE_ICON);
    icon.setStyleFlags(0x08);
    icon.setFilespec(name);
    editor.edit.editMode = EM_SELECTED;
    editor.edit.selectedElement = icon;
    mouse::onLeftButtonDoubleClick(editor, 0, 0);
    EXPECT_EQ(host.programsStarted, (std::vector<std::vector<std::string>>{{"vi", "/work/project/" + name}}));
  }
  EXPECT_TRUE(host.messages.empty());
}

// The double-click actions: the command is asked about, and so is the diagram's editor for
// the text-file actions, each by its own program string.
TEST_F(DiagramTrust, DoubleClickActionsAskBeforeTheDiagramsPrograms) {
  editor.currentFileName = "/work/project/d.zuv";
  struct Case {
    const char* name;
    uint16_t type;
    uint8_t action;
    std::string filespec;
    std::string question;
    std::vector<std::string> started;
  };
  const Case cases[] = {
      {"command",
       ET_EXEC_ICON,
       0x10,
       "touch 'pwned twice'",
       "This diagram asks TALVEX to run touch \"pwned twice\". Run programs named by this diagram?",
       {"touch", "pwned twice"}},
      {"custom file",
       ET_TEXTFILE_ICON,
       0x08,
       "notes.txt",
       "This diagram asks TALVEX to run sh -c \"touch pwned\" x /work/project/notes.txt. Run programs named by this "
       "diagram?",
       {"sh", "-c", "touch pwned", "x", "/work/project/notes.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Record icon = add(c.type);
    icon.setStyleFlags(c.action);
    icon.setFilespec(c.filespec);
    for (MessageResult answer : {MessageResult::Cancel, MessageResult::Yes}) {
      host.messages.clear();
      host.programsStarted.clear();
      host.answers = {answer};
      editor.edit.editMode = EM_SELECTED;
      editor.edit.selectedElement = icon;
      mouse::onLeftButtonDoubleClick(editor, 0, 0);
      ASSERT_EQ(questions(), std::vector<std::string>{c.question});
      EXPECT_EQ(host.programsStarted.size(), answer == MessageResult::Yes ? 1u : 0u);
    }
    EXPECT_EQ(host.programsStarted.front(), c.started);
  }
}

TEST(TrustStore, GrantsAreKeptExactlyWhateverTheyHold) {
  const fs::path dir = fs::path(ZUV_BINARY_DIR) / "tests/diagram-trust/store";
  fs::remove_all(dir);
  const std::string path = (dir / "sub/trusted-diagrams").string();
  FileSystem& fs = systemFileSystem();
  TrustStore store(path);
  const std::string odd = "a\tb\\n\nc\r";
  ASSERT_TRUE(store.grant(TrustStore::Kind::Run, "/d/x\ty.zuv", odd, true, fs));
  ASSERT_TRUE(store.grant(TrustStore::Kind::Read, "/d/x\ty.zuv", "/etc/passwd", true, fs));
  EXPECT_TRUE(store.grant(TrustStore::Kind::Run, "/d/x\ty.zuv", "for now", false, fs));
  EXPECT_EQ(fs::status(path).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const TrustStore later(path);
  EXPECT_TRUE(later.grants(TrustStore::Kind::Run, "/d/x\ty.zuv", odd, fs));
  EXPECT_TRUE(later.grants(TrustStore::Kind::Read, "/d/x\ty.zuv", "/etc/passwd", fs));
  EXPECT_FALSE(later.grants(TrustStore::Kind::Run, "/d/x\ty.zuv", "/etc/passwd", fs));
  EXPECT_FALSE(later.grants(TrustStore::Kind::Run, "/d/x\ty.zuv", "for now", fs));
  EXPECT_FALSE(later.grants(TrustStore::Kind::Run, "/d/x", odd, fs));
}

}  // namespace
}  // namespace zuv::test
