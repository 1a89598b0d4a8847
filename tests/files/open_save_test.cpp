// SPDX-License-Identifier: MIT
// "Open...", "Save" and "Save as...": their questions, messages and the state each path leaves.
#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "files/open_save.h"
#include "support/shell_fixtures.h"

namespace zuv::test {
namespace {

// Drives opening and saving of diagrams through a scripted host and compares the bytes left on
// disk with the editor's state. The tests queue answers for the file and project dialogs before
// calling openDiagram, saveDiagram or saveDiagramAs, because the calls take those answers as they
// run. Afterwards they check the messages the host collected, the file, and the editor's block,
// file name and open flag. A save returns 0 when the file was written, 1 when it failed or was
// refused, and 2 when the user cancelled a question.
constexpr std::string_view kNoFileOpened = "WARNING. You haven't opened a file. Keeping previously-opened file.";

// Member order matters: the editor is built on a reference to the host, so the host has to be
// constructed before it and destroyed after it.
class OpenSaveTest : public ::testing::Test {
 protected:
  void openFile(const std::string& path) {
    // Queues the path as the file dialog's answer, which has to be there before openDiagram asks
    // for it.
    host.files.push_back(path);
    openDiagram(editor);
  }
  // The editor holds the empty template, no file, and the rejected name.
  void expectRefusedOpen(const std::string& path) {
    EXPECT_EQ(editor.db.block(), DiagramDatabase::templateImage());
    EXPECT_FALSE(editor.fileOpen);
    EXPECT_EQ(editor.currentFileName, path);
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  }

  ScratchDir dir;
  ShellHost host;
  Editor editor{host};
};

TEST_F(OpenSaveTest, OpenReadsTheFileKeepsItOpenAndMovesTheViewToTheStoredOrigin) {
  std::vector<uint8_t> image = diagramImage(7, 12);
  // The view origin is stored as two signed 32-bit values, x at offset 14 and y at offset 18. Both
  // lie in the checksummed part of the header, so the image is resealed below; otherwise the open
  // would add a checksum warning.
  put32(image, 14, uint32_t(-300));
  put32(image, 18, 500);
  image.resize(image.size() + 40, 0xAB);  // trailing bytes come along untouched
  reseal(image);
  const std::string path = dir.file("saved.zuv");
  writeBytes(path, image);
  // The view starts 600 wide and 400 high. Opening moves it to the stored origin and keeps that
  // size, so left -300 gives right 300, and top 500 gives bottom 900.
  editor.view.viewLeft = 4;
  editor.view.viewTop = 4;
  editor.view.viewRight = 604;
  editor.view.viewBottom = 404;
  editor.edit.editMode = EM_NEW_FOLLOWING;

  openFile(path);

  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(editor.db.block(), image);
  EXPECT_TRUE(editor.fileOpen);
  EXPECT_EQ(editor.currentFileName, path);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_EQ(editor.view.viewLeft, -300);
  EXPECT_EQ(editor.view.viewRight, 300);
  EXPECT_EQ(editor.view.viewTop, 500);
  EXPECT_EQ(editor.view.viewBottom, 900);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
  // Stops the test here on an empty list, since back() on an empty vector is undefined.
  ASSERT_FALSE(host.invalidations.empty());
  EXPECT_TRUE(host.invalidations.back());
}

TEST_F(OpenSaveTest, CancelledOpenWarnsOnlyWhenAFileIsOpenAndChangesNothing) {
  for (bool fileOpen : {false, true}) {
    SCOPED_TRACE(fileOpen);
    // Drops the previous round's messages, so the counts below belong to this round alone.
    host.clear();
    editor.fileOpen = fileOpen;
    editor.currentFileName = "kept.zuv";
    const std::vector<uint8_t> before = editor.db.block();
    // An empty optional stands for a file dialog closed without a choice.
    host.files.push_back(std::nullopt);
    openDiagram(editor);
    EXPECT_EQ(editor.db.block(), before);
    EXPECT_EQ(editor.fileOpen, fileOpen);
    EXPECT_EQ(editor.currentFileName, "kept.zuv");
    if (fileOpen) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(host.messages[0].text, kNoFileOpened);
      EXPECT_EQ(host.messages[0].caption, kCaptionUserWarning);
      EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    } else {
      EXPECT_TRUE(host.messages.empty());
    }
  }
}

TEST_F(OpenSaveTest, ExtensionIsComparedIgnoringCase) {
  const std::string upper = dir.file("UPPER.ZUV");
  writeBytes(upper, diagramImage(1));
  openFile(upper);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(editor.fileOpen);
}

// Every refused file: the message (with the program-error caption) and the empty template,
// no file open, the rejected name kept.
TEST_F(OpenSaveTest, RefusedFilesLeaveTheEmptyTemplateAndNoFile) {
  std::vector<uint8_t> valid = diagramImage(3, 10);
  // Takes its own copy of the valid image and damages one thing in it, so each case fails for a
  // single reason and the base stays intact for the next.
  auto patched = [&](auto patch) {
    std::vector<uint8_t> image = valid;
    patch(image);
    return image;
  };
  struct Case {
    std::string name;
    std::optional<std::vector<uint8_t>> content;  // none: the file does not exist
    // The expected start of the message; several cases give just the code and its colon.
    std::string message;
  };
  // Sizes decide several cases. With an 11961-byte header and 1284-byte records, ten records need
  // 24801 bytes, while a claimed count of 11 needs 26085. A stride of 1280 would ask for fewer
  // bytes than the file has, so it is the stride check itself that must refuse it. The wrong names
  // carry valid content, leaving the extension as the sole reason.
  const std::vector<Case> cases = {
      {"missing.zuv", std::nullopt, "E001: Error opening file. Probably it doesn't exist."},
      {"wrong.txt", valid, "E002: The file you have tried to open does not have .ZUV extension."},
      {"noext", valid, "E002:"},
      {"older.zuv", patched([](auto& i) { put32(i, 4, 9); }), "E003: The file you have tried to open is for an earlier"},
      {"newer.zuv", patched([](auto& i) { put32(i, 4, 11); }), "E004: The file you have tried to open is for a later"},
      {"tiny.zuv", std::vector<uint8_t>{1, 2, 3}, "E005:"},
      {"empty.zuv", std::vector<uint8_t>{}, "E005:"},
      {"truncated.zuv", patched([](auto& i) { i.resize(5000); }), "E005:"},
      {"lyingcount.zuv", patched([](auto& i) { put16(i, 10, 11); }), "E005:"},
      {"hugecount.zuv", patched([](auto& i) { put16(i, 10, 0xFFFF); }), "E005:"},
      {"stride.zuv", patched([](auto& i) { put16(i, 8, 1280); }), "E005:"},
      {"zerostride.zuv", patched([](auto& i) { put16(i, 8, 0); }), "E005:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.clear();
    // Each round begins from the startup block with the open flag set, so the template and the
    // cleared flag found afterwards are the work of this refusal.
    editor.db.resetToStartup();
    editor.fileOpen = true;
    const std::string path = dir.file(c.name);
    if (c.content) writeBytes(path, *c.content);
    openFile(path);
    ASSERT_EQ(host.messages.size(), 1u);
    // rfind with start position 0 can match at the very beginning only, which makes this a prefix
    // test.
    EXPECT_EQ(host.messages[0].text.rfind(c.message, 0), 0u) << host.messages[0].text;
    EXPECT_EQ(host.messages[0].caption, kCaptionProgramError);
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
    expectRefusedOpen(path);
  }
}

TEST_F(OpenSaveTest, ChecksumMismatchWarnsAndKeepsTheFileLoaded) {
  std::vector<uint8_t> image = diagramImage(3);
  // Offset 20000 is 8039 bytes past the header, inside the seventh record, so the checksum covers
  // it. Bit 6 of a word's lowest byte also avoids the top bit of the word, whose change the
  // checksum does not notice.
  image[20000] ^= 0x40;
  const std::string path = dir.file("changed.zuv");
  writeBytes(path, image);
  openFile(path);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kChecksumWarning);
  EXPECT_EQ(host.messages[0].caption, "");
  EXPECT_EQ(editor.db.block(), image);
  EXPECT_TRUE(editor.fileOpen);
}

TEST_F(OpenSaveTest, SaveWithoutProjectNumberAsksForIt) {
  const std::string path = dir.file("d.zuv");
  writeBytes(path, diagramImage(0));
  openFile(path);
  const std::vector<uint8_t> onDisk = readBytes(path);

  // Cancelling the project question ends the save with 2, without a message and without touching
  // the file.
  host.cancelNextDialog();
  EXPECT_EQ(saveDiagram(editor), 2);
  EXPECT_EQ(readBytes(path), onDisk);
  EXPECT_TRUE(host.messages.empty());

  // Confirming the question with blank numbers counts as a failed save, unlike a cancel: it
  // returns 1 and explains itself.
  host.answerProjectDialog("", "");
  EXPECT_EQ(saveDiagram(editor), 1);
  EXPECT_EQ(host.lastText(),
            "Excuse me, but you did not allocate non-zero Project and Sub-project numbers to this diagram. Aborting "
            "save operation.");
  EXPECT_EQ(host.messages.back().caption, kCaptionTalvex);
  EXPECT_EQ(readBytes(path), onDisk);

  host.clear();
  // Leading blanks in the answer are accepted, so this yields project number 42.
  host.answerProjectDialog("  42", "");
  editor.view.viewLeft = 17;
  editor.view.viewTop = -8;
  EXPECT_EQ(saveDiagram(editor), 0);
  EXPECT_TRUE(host.messages.empty());
  const std::vector<uint8_t> saved = readBytes(path);
  EXPECT_EQ(saved, editor.db.block());
  // The project number is a 16-bit value at offset 35. The next two checks show that a save also
  // stores the current view origin in the header.
  EXPECT_EQ(bytes::get<uint16_t>(saved.data() + 35), 42);
  EXPECT_EQ(bytes::get<int32_t>(saved.data() + 14), 17);
  EXPECT_EQ(bytes::get<int32_t>(saved.data() + 18), -8);
  // The checksum sits in the first four bytes and is summed from offset 4 on, so it does not cover
  // itself and can be recomputed from the finished file.
  EXPECT_EQ(bytes::get<uint32_t>(saved.data()), computeChecksum(saved.data(), saved.size()));
}

TEST_F(OpenSaveTest, SaveOfAShrunkDiagramKeepsTheOldTailAndReopensWithNoRecords) {
  const std::string path = dir.file("long.zuv");
  std::vector<uint8_t> image = diagramImage(5, 20);
  writeBytes(path, image);
  openFile(path);
  // What "Delete entire diagram" leaves: no records, the block cut back to the header.
  editor.db.setRecordCount(0);
  // The block is now 11961 bytes against 37641 in the file. The save has to rewrite the front and
  // leave the 25680 old record bytes behind it.
  editor.db.resize(kHeaderSize);
  ASSERT_EQ(saveDiagram(editor), 0);
  const std::vector<uint8_t> saved = readBytes(path);
  ASSERT_EQ(saved.size(), image.size());
  EXPECT_TRUE(std::equal(saved.begin() + kHeaderSize, saved.end(), image.begin() + kHeaderSize));

  openFile(path);
  EXPECT_TRUE(host.messages.empty());
  // The old records come back as trailing bytes: they count towards the block's size, but with a
  // record count of 0 they are neither records nor part of the checksum.
  EXPECT_EQ(editor.db.databaseSize(), image.size());
  EXPECT_EQ(editor.db.recordCount(), 0);
}

TEST_F(OpenSaveTest, SaveOnAFreshDiagramGoesToSaveAsAndKeepsTheNewFileOpen) {
  // A non-zero project number keeps the project question out of the way, leaving the file dialog
  // as the one thing to answer.
  editor.db.setProjectNumber(9);
  const std::string path = dir.file("new.zuv");
  host.files.push_back(path);
  EXPECT_EQ(saveDiagram(editor), 0);
  EXPECT_TRUE(editor.fileOpen);
  EXPECT_EQ(editor.currentFileName, path);
  EXPECT_EQ(readBytes(path), editor.db.block());
  EXPECT_EQ(editor.db.databaseSize(), kStartupSize);
}

TEST_F(OpenSaveTest, ANamedNewDiagramIsCreatedByTheFirstSaveThroughTheProjectPrompt) {
  const std::string path = dir.file("plant.zuv");
  // Naming a diagram records the path but creates nothing, so the open flag stays false until the
  // first save succeeds.
  startNamedDiagram(editor, path);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(editor.currentFileName, path);
  EXPECT_FALSE(editor.fileOpen);
  EXPECT_EQ(editor.db.block(), DiagramDatabase().block());

  host.cancelNextDialog();  // the project prompt: nothing is created
  EXPECT_EQ(saveDiagram(editor), 2);
  EXPECT_FALSE(std::filesystem::exists(path));

  host.answerProjectDialog("12");
  EXPECT_EQ(saveDiagram(editor), 0);  // no file dialog: the name is known
  EXPECT_TRUE(host.messages.empty());
  EXPECT_TRUE(editor.fileOpen);
  EXPECT_EQ(readBytes(path), editor.db.block());
  EXPECT_EQ(bytes::get<uint16_t>(editor.db.block().data() + 35), 12);
  EXPECT_EQ(saveDiagram(editor), 0);  // and later Saves rewrite it

  // A file of that name that appeared meanwhile is never replaced.
  const std::string taken = dir.file("taken.zuv");
  startNamedDiagram(editor, taken);
  // Written after the diagram got its name, so the file is found at save time and the save has to
  // refuse it.
  writeBytes(taken, diagramImage(1, 2));
  EXPECT_EQ(saveDiagram(editor), 1);
  EXPECT_EQ(host.lastText(), "TALVEX was unable to save the diagram.");
  EXPECT_EQ(readBytes(taken), diagramImage(1, 2));
  EXPECT_FALSE(editor.createOnSave);  // the next Save asks for a name
}

TEST_F(OpenSaveTest, OnlyDiagramsReallyOpenedOrSavedAreReportedAsUsed) {
  editor.db.setProjectNumber(9);
  const std::string first = dir.file("first.zuv"), second = dir.file("second.zuv");
  host.files.push_back(first);
  EXPECT_EQ(saveDiagramAs(editor), 0);
  EXPECT_EQ(saveDiagram(editor), 0);
  host.files.push_back(std::nullopt);
  EXPECT_EQ(saveDiagramAs(editor), 2);
  host.files.push_back(first);  // exists: refused
  EXPECT_EQ(saveDiagramAs(editor), 1);
  openFile(dir.file("missing.zuv"));
  openFile(first);
  host.files.push_back(second);
  EXPECT_EQ(saveDiagramAs(editor), 0);
  // The four entries are the first save-as, the plain save, the successful reopen and the save-as
  // to the second path. The cancelled save-as, the refused one and the missing file add nothing.
  EXPECT_EQ(host.usedFiles, (std::vector<std::string>{first, first, first, second}));
}

TEST_F(OpenSaveTest, SaveAsNeverReplacesAnExistingFile) {
  editor.db.setProjectNumber(9);
  const std::string path = dir.file("exists.zuv");
  const std::vector<uint8_t> other = diagramImage(1, 3);
  writeBytes(path, other);
  editor.fileOpen = true;
  editor.currentFileName = dir.file("previous.zuv");
  host.files.push_back(path);
  EXPECT_EQ(saveDiagramAs(editor), 1);
  EXPECT_EQ(host.lastText(), "TALVEX was unable to save the diagram.");
  EXPECT_EQ(host.messages.back().caption, kCaptionProgramError);
  // A refused save-as also gives up the file that was open before, unlike a cancelled one, which
  // keeps both the flag and the name.
  EXPECT_FALSE(editor.fileOpen);
  EXPECT_EQ(editor.currentFileName, "");
  EXPECT_EQ(readBytes(path), other);
}

TEST_F(OpenSaveTest, CancelledSaveAsKeepsTheOpenFileAndWarns) {
  editor.db.setProjectNumber(9);
  editor.fileOpen = true;
  editor.currentFileName = "open.zuv";
  // Starts in the middle of a drag to show that even a cancelled save-as returns the editor to
  // idle.
  editor.edit.editMode = EM_DRAGGING;
  host.files.push_back(std::nullopt);
  EXPECT_EQ(saveDiagramAs(editor), 2);
  EXPECT_EQ(host.lastText(), "WARNING. You haven't saved-as the file. Keeping previously-opened file.");
  EXPECT_EQ(host.messages.back().caption, kCaptionTalvex);
  EXPECT_TRUE(editor.fileOpen);
  EXPECT_EQ(editor.currentFileName, "open.zuv");
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
}

TEST_F(OpenSaveTest, SaveOntoAReadOnlyFileReportsE013AndLeavesItIntact) {
  const std::string path = dir.file("readonly.zuv");
  writeBytes(path, diagramImage(4));
  openFile(path);
  const std::vector<uint8_t> onDisk = readBytes(path);
  chmod(path.c_str(), 0444);
  // Makes the block differ from the file, so unchanged bytes on disk prove that nothing was
  // written.
  editor.db.setSubProjectNumber(77);
  EXPECT_EQ(saveDiagram(editor), 1);
  EXPECT_EQ(host.lastText(), "E013: Cannot save datafile. Aborting Save.");
  EXPECT_EQ(host.messages.back().caption, kCaptionProgramError);
  EXPECT_EQ(readBytes(path), onDisk);
  EXPECT_TRUE(editor.fileOpen);
}

// A file layer whose Nth write (counting from the first after arming) fails as on a full disk.
class FullDisk : public FileSystem {
 public:
  ssize_t write(int fd, const void* buffer, size_t count) override {
    // Writes are counted only while armed, since the && skips the increment otherwise. The
    // equality holds for one write, so later ones go through again, and a failAt of 0 never
    // matches.
    if (armed && ++writes == failAt) {
      errno = ENOSPC;
      return -1;
    }
    return FileSystem::write(fd, buffer, count);
  }
  bool armed = false;
  int writes = 0, failAt = 0;
};

TEST_F(OpenSaveTest, WriteFailuresReportE013AndNeverDamageTheOldFile) {
  const std::string path = dir.file("full.zuv");
  std::vector<uint8_t> image = diagramImage(4, 10);
  image.resize(image.size() + 200000, 0x5A);  // a long tail makes the save take several writes
  writeBytes(path, image);
  openFile(path);
  FullDisk disk;
  // Installed after the open, which therefore runs on the editor's usual file layer.
  editor.fileSystem = &disk;
  editor.db.setSubProjectNumber(77);
  // Fails the first write, then the second, and so on, until n exceeds the number of writes a save
  // needs. If a save took three writes, rounds 1 to 3 would fail and round 4 would succeed and
  // leave the loop.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    // Bounds the loop in case no save ever succeeds.
    ASSERT_LT(n, 100);
    host.clear();
    disk.armed = true;
    // Restarts the count, so that n refers to the writes of this one save.
    disk.writes = 0;
    disk.failAt = n;
    const int result = saveDiagram(editor);
    if (result == 0) break;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(host.lastText(), "E013: Cannot save datafile. Aborting Save.");
    // Whichever write failed, the old file must still be there byte for byte, including its long
    // tail.
    EXPECT_EQ(readBytes(path), image);
  }
  std::vector<uint8_t> saved = readBytes(path);
  // The sub-project number at offset 37 shows that the last save, the one without a failure,
  // reached the file.
  EXPECT_EQ(bytes::get<uint16_t>(saved.data() + 37), 77);
  EXPECT_EQ(saved.size(), image.size());
  // No temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(OpenSaveTest, SaveAsWriteFailureLeavesNoFileAndNoHalfWrittenDiagram) {
  editor.db.setProjectNumber(9);
  FullDisk disk;
  disk.armed = true;
  // Fails the very first write of the new file; afterwards the path must not exist and no file may
  // count as open.
  disk.failAt = 1;
  editor.fileSystem = &disk;
  const std::string path = dir.file("partial.zuv");
  host.files.push_back(path);
  EXPECT_EQ(saveDiagramAs(editor), 1);
  EXPECT_EQ(host.lastText(), "TALVEX was unable to save the diagram.");
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(editor.fileOpen);
}

}  // namespace
}  // namespace zuv::test
