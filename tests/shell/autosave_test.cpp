// SPDX-License-Identifier: MIT
// Autosave and recovery: when the autosave is written and removed, which autosaves count as
// left behind, and recovery of a named and of the unnamed diagram as an unsaved change.
#include "files/autosave.h"

#include <sys/stat.h>
#include <utime.h>

#include "files/leaving_question.h"
#include "session/transaction.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "support/shell_fixtures.h"

namespace zuv::test {
namespace {

// Runs the autosave through a fake host and a scratch directory, with time passed in as tick
// values instead of a real clock. The fixture's editor plays the program under test, while a
// Window plays another program on the same directory: destroying it releases its lock and leaves
// its autosave behind as abandoned. Each recovery test therefore makes a change in a Window, lets
// the interval pass, drops the Window, and then answers the recovery question in a second editor.
// An editor reaches its autosave through a plain pointer, which has to be set after both exist.
constexpr uint32_t kInterval = 30000;

// The timer's ticks once the interval has passed: the worker makes its buffer, then writes.
void passTheInterval(Autosave& autosave, uint32_t now) {
  // Both ticks carry the same time, as the interval is already over at the first. Waiting after
  // each one lets the worker finish its step before the next tick asks for more.
  for (int i = 0; i < 2; ++i) {
    autosave.tick(now);
    autosave.waitUntilWritten();
  }
}

// Loads the image into a database of its own, so bytes read from a file can be compared with a
// live diagram without touching the editor.
uint16_t subProjectOf(const std::vector<uint8_t>& image) {
  DiagramDatabase db;
  db.replaceBlock(image);
  return db.subProjectNumber();
}

class AutosaveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(onCreate(editor, 600, 400)); }
  // A second window's editor on the same autosave directory.
  struct Window {
    // The autosave takes a reference to the editor, which is why the editor is declared before it:
    // members are built in the order of declaration.
    explicit Window(const std::string& dir) : autosave(editor, dir, kInterval) {
      onCreate(editor, 600, 400);
      editor.autosave = &autosave;
    }
    // Clears the pointer before the members go: the autosave is destroyed first, and the editor
    // after it must not reach it.
    ~Window() { editor.autosave = nullptr; }
    ShellHost host;
    Editor editor{host};
    Autosave autosave;
  };
  // The caller owns the result and the editor only points at it, so the returned pointer must be
  // kept for as long as the editor may use the autosave.
  std::unique_ptr<Autosave> start() {
    auto a = std::make_unique<Autosave>(editor, dir.file("autosave"), kInterval);
    editor.autosave = a.get();
    return a;
  }
  void open(const std::string& path) {
    // The path is queued first, because the command asks the host for a file name while it runs.
    host.files.push_back(path);
    onCommand(editor, IDM_OPEN);
  }
  std::string autosaves() const { return dir.file("autosave"); }

  // Declared first so that it is destroyed last, after the editor that works on files inside it.
  ScratchDir dir;
  ShellHost host;
  Editor editor{host};
};

TEST_F(AutosaveTest, WrittenAfterTheIntervalOfUnsavedChangesAndRemovedBySaveOrNo) {
  const std::string diagram = dir.file("plant.zuv");
  writeBytes(diagram, diagramImage(7, 3));
  std::unique_ptr<Autosave> autosave = start();
  open(diagram);
  autosave->tick(1000);
  EXPECT_TRUE(autosave->imagePath().empty()) << "nothing unsaved, nothing written";

  changeTheDiagram(editor);
  // The wait starts at 1000, so 30999 is one short of the interval and 31000, used below, is the
  // first time at which a write is due.
  autosave->tick(1000);
  autosave->tick(1000 + kInterval - 1);
  autosave->waitUntilWritten();
  EXPECT_TRUE(abandonedAutosaves(autosaves()).empty());
  passTheInterval(*autosave, 1000 + kInterval);
  ASSERT_FALSE(autosave->imagePath().empty());
  std::vector<uint8_t> image = readBytes(autosave->imagePath());
  EXPECT_EQ(image.size(), editor.db.databaseSize());
  // The first four bytes of the image hold its checksum; a match shows that a complete block
  // reached the disk.
  EXPECT_EQ(bytes::get<uint32_t>(image.data()), computeChecksum(image.data(), image.size()));
  EXPECT_EQ(subProjectOf(image), editor.db.subProjectNumber());
  EXPECT_EQ(readBytes(diagram), diagramImage(7, 3)) << "an autosave never writes the diagram's file";
  EXPECT_TRUE(abandonedAutosaves(autosaves()).empty()) << "this program keeps it locked";

  // Save removes it; a new change and No at the leaving question too.
  onCommand(editor, IDM_SAVE);
  EXPECT_FALSE(std::filesystem::exists(autosave->imagePath()));
  changeTheDiagram(editor);
  // The earlier wait is over, so this tick starts a new one at 100000 and the write is due at
  // 130000.
  autosave->tick(100000);
  passTheInterval(*autosave, 100000 + kInterval);
  ASSERT_TRUE(std::filesystem::exists(autosave->imagePath()));
  host.answers = {MessageResult::No};
  EXPECT_EQ(askToSaveChanges(editor), Leaving::Proceed);
  EXPECT_FALSE(std::filesystem::exists(autosave->imagePath()));
}

TEST_F(AutosaveTest, ZeroTurnsItOff) {
  Autosave off(editor, autosaves(), 0);
  editor.autosave = &off;
  changeTheDiagram(editor);
  off.tick(0);
  off.tick(kInterval * 10);
  // An explicit request must be ignored as well; not even the directory may appear.
  off.writeNow();
  EXPECT_FALSE(std::filesystem::exists(autosaves()));
  // This autosave is a local that dies before the fixture's editor.
  editor.autosave = nullptr;
}

TEST_F(AutosaveTest, AnAutosaveLeftBehindIsOfferedWhenItsDiagramOpensAndRecoverMakesItAnUnsavedChange) {
  const std::string diagram = dir.file("plant.zuv");
  writeBytes(diagram, diagramImage(7, 3));
  // Dates the diagram's file 1000000 seconds after the epoch, so the autosave written below is
  // plainly the newer of the two.
  struct utimbuf old {1000000, 1000000};
  ASSERT_EQ(::utime(diagram.c_str(), &old), 0);
  std::vector<uint8_t> edited;
  {
    // A program that edits the diagram and ends without a word (its lock goes with it).
    Window crashed(autosaves());
    crashed.host.files.push_back(diagram);
    onCommand(crashed.editor, IDM_OPEN);
    changeTheDiagram(crashed.editor);
    crashed.autosave.tick(0);
    passTheInterval(crashed.autosave, kInterval);
    // Copied while the window still exists, since its database goes with it.
    edited = crashed.editor.db.block();
  }
  std::vector<AutosaveEntry> left = abandonedAutosaves(autosaves());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].diagramPath, diagram);

  // Later keeps it, Discard removes it; both leave the diagram as the file has it.
  std::unique_ptr<Autosave> autosave = start();
  host.answers = {MessageResult::Later};
  open(diagram);
  ASSERT_EQ(host.messages.size(), 1u);
  // The fixed words take 31 characters before the path and 6 after it, which makes 37; what
  // follows "from " is not compared.
  EXPECT_EQ(host.messages[0].text.substr(0, 37 + diagram.size()),
            "Recover the unsaved changes of " + diagram + " from ");
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::RecoverDiscardLater);
  EXPECT_FALSE(editor.diagramChanged);
  EXPECT_EQ(abandonedAutosaves(autosaves()).size(), 1u);

  // Recover: the autosaved block as an unsaved change of the diagram; Save writes it there.
  host.clear();
  host.answers = {MessageResult::Recover};
  open(diagram);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TRUE(editor.diagramChanged);
  EXPECT_TRUE(editor.fileOpen);
  EXPECT_EQ(editor.currentFileName, diagram);
  EXPECT_EQ(editor.db.block().size(), edited.size());
  EXPECT_EQ(editor.db.subProjectNumber(), subProjectOf(edited));
  // The recovery is a single undo step: one undo leads back to the file's state, and redo brings
  // the recovered block back for the save.
  onCommand(editor, IDM_UNDO);
  EXPECT_FALSE(editor.diagramChanged) << "undone back to the file";
  onCommand(editor, IDM_REDO);
  onCommand(editor, IDM_SAVE);
  EXPECT_FALSE(editor.diagramChanged);
  EXPECT_EQ(subProjectOf(readBytes(diagram)), subProjectOf(edited));
  EXPECT_TRUE(abandonedAutosaves(autosaves()).empty()) << "the save removed the recovered autosave";
  editor.autosave = nullptr;
}

TEST_F(AutosaveTest, TheUnnamedDiagramIsOfferedAtTheNextStartAndDiscardRemovesIt) {
  std::vector<uint8_t> edited;
  // Discard goes first because it leaves the directory empty; the Recover round counts the images
  // there and expects exactly one.
  for (MessageResult answer : {MessageResult::Discard, MessageResult::Recover}) {
    {
      Window crashed(autosaves());
      changeTheDiagram(crashed.editor);
      crashed.autosave.tick(0);
      passTheInterval(crashed.autosave, kInterval);
      edited = crashed.editor.db.block();
    }
    Window next(autosaves());
    next.host.answers = {answer};
    {
      // The offer runs inside a transaction, and the inner block closes it before the results are
      // checked.
      Transaction scope(next.editor, MessageRole::Operation, "Recover");
      next.autosave.offerAtStartup();
    }
    ASSERT_EQ(next.host.messages.size(), 1u);
    EXPECT_EQ(next.host.messages[0].text.substr(0, 57), "Recover the unsaved changes of the diagram without a name");
    if (answer == MessageResult::Discard) {
      EXPECT_TRUE(abandonedAutosaves(autosaves()).empty());
      EXPECT_FALSE(next.editor.diagramChanged);
      continue;
    }
    EXPECT_TRUE(next.editor.diagramChanged);
    // Without a name there is no file to belong to, so unlike a named diagram the recovered one is
    // changed but not open from a file.
    EXPECT_FALSE(next.editor.fileOpen);
    std::vector<uint8_t> recovered = next.editor.db.block();
    EXPECT_EQ(recovered.size(), edited.size());
    EXPECT_EQ(subProjectOf(recovered), subProjectOf(edited));
    // The recovered autosave is kept, now this program's, until its own first write.
    EXPECT_TRUE(abandonedAutosaves(autosaves()).empty());
    // Counts the images in the directory itself, because abandonedAutosaves leaves out those a
    // running program has locked. Each comparison adds 0 or 1, so files with another extension do
    // not count.
    auto images = [&] {
      int n = 0;
      for (const auto& f : std::filesystem::directory_iterator(autosaves())) n += f.path().extension() == ".zuv";
      return n;
    };
    EXPECT_EQ(images(), 1);
    next.autosave.tick(0);
    passTheInterval(next.autosave, kInterval);
    EXPECT_EQ(images(), 1) << "the new one replaced it";
    EXPECT_NE(next.autosave.imagePath().find("unnamed-"), std::string::npos);
  }
}

}  // namespace
}  // namespace zuv::test
