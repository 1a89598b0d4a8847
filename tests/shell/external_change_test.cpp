// SPDX-License-Identifier: MIT
// A diagram file changed by another program since it was opened or saved: Save asks before
// overwriting it, and getting the focus back says so once and offers to reload it.
#include <sys/stat.h>
#include <utime.h>

#include "files/open_save.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "support/shell_fixtures.h"

namespace zuv::test {
namespace {

class ExternalChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(onCreate(editor, 600, 400));
    path = dir.file("plant.zuv");
    writeBytes(path, diagramImage(7, 3));
    host.files.push_back(path);
    onCommand(editor, IDM_OPEN);
    ASSERT_TRUE(editor.fileOpen);
    host.clear();
  }
  std::string overwriteQuestion() const {
    return path + " was changed by another program since TALVEX read it. Overwrite it with this diagram?";
  }
  // Another program writes the file (a different diagram, a later modification time).
  void otherProgramWrites(uint16_t records) {
    writeBytes(path, diagramImage(7, records));
    struct utimbuf later {
      2000000000, 2000000000
    };
    ::utime(path.c_str(), &later);
  }

  ScratchDir dir;
  ShellHost host;
  Editor editor{host};
  std::string path;
};

TEST_F(ExternalChangeTest, SaveAsksBeforeOverwritingAnotherProgramsChangeAndCancelKeepsIt) {
  changeTheDiagram(editor);
  otherProgramWrites(5);
  const std::vector<uint8_t> theirs = readBytes(path);
  for (MessageResult answer : {MessageResult::Cancel, MessageResult::Overwrite}) {
    host.clear();
    host.answers = {answer};
    onCommand(editor, IDM_SAVE);
    ASSERT_EQ(host.texts(), std::vector<std::string>{overwriteQuestion()});
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::OverwriteCancel);
    EXPECT_EQ(host.messages[0].caption, kCaptionTalvex);
    EXPECT_EQ(editor.diagramChanged, answer == MessageResult::Cancel);
    EXPECT_EQ(readBytes(path) == theirs, answer == MessageResult::Cancel);
  }
  // The file is now this program's own save: the next save asks nothing.
  changeTheDiagram(editor);
  host.clear();
  onCommand(editor, IDM_SAVE);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(editor.diagramChanged);
}

TEST_F(ExternalChangeTest, AChangedStatusWithTheSameContentIsNoChange) {
  struct utimbuf later {
    2000000000, 2000000000
  };
  ASSERT_EQ(::utime(path.c_str(), &later), 0);  // touched
  changeTheDiagram(editor);
  onCommand(editor, IDM_SAVE);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(editor.diagramChanged);
}

TEST_F(ExternalChangeTest, FocusBackSaysSoOnceAndReloadIsAStepUndoTakesBack) {
  changeTheDiagram(editor);
  const std::vector<uint8_t> mine = editor.db.block();
  otherProgramWrites(5);
  const std::string question =
      path +
      " was changed by another program since TALVEX read it. Do you want to reload it? Undo brings this "
      "diagram back.";
  host.answers = {MessageResult::No};
  onActivate(editor);
  EXPECT_EQ(host.texts(), std::vector<std::string>{question});
  EXPECT_EQ(editor.db.block(), mine) << "declined: the diagram stays";
  onActivate(editor);
  EXPECT_EQ(host.texts().size(), 1u) << "said once";

  // A further change is reported again; Yes reloads it as the saved state.
  otherProgramWrites(6);
  host.clear();
  host.answers = {MessageResult::Yes};
  onActivate(editor);
  ASSERT_EQ(host.texts(), std::vector<std::string>{question});
  EXPECT_EQ(editor.db.block(), readBytes(path));
  EXPECT_FALSE(editor.diagramChanged);
  onCommand(editor, IDM_UNDO);
  EXPECT_EQ(editor.db.recordCount(), 3);
  EXPECT_TRUE(editor.diagramChanged);
  host.clear();
  onActivate(editor);
  EXPECT_TRUE(host.messages.empty()) << "the reloaded file is the one known";
}

}  // namespace
}  // namespace zuv::test
