// SPDX-License-Identifier: MIT
// "Import template...", "Import diagram..." and opening a child diagram.
#include <sys/stat.h>

#include <functional>

#include "files/child_diagram.h"
#include "files/import.h"
#include "files/open_save.h"
#include "support/shell_fixtures.h"

namespace zuv::test {
namespace {

// Runs the commands against a scripted host: answers and chosen files are queued beforehand, and
// the messages shown are collected in `host.messages`. The arguments of diagramImage are the
// project number and the number of records, so the open diagram is project 12 with 12 records.
class ImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    editor.db.replaceBlock(diagramImage(12, 12));
    editor.fileOpen = true;
    editor.currentFileName = "current.zuv";
    // Starts as unchanged, so that expectFileStateKept can tell whether a command set the flag.
    editor.diagramChanged = false;
  }
  std::string writeDiagram(const std::string& name, const std::vector<uint8_t>& image) {
    std::string path = dir.file(name);
    writeBytes(path, image);
    return path;
  }
  // Both replies must be queued before the command runs, since it asks its question and for the
  // file while running.
  void importWithYes(void (*command)(Editor&), const std::string& path) {
    host.answers.push_back(MessageResult::Yes);
    host.files.push_back(path);
    command(editor);
  }
  // Neither import touches the open file or its name; the diagram is changed only when
  // the import changed it (so that leaving asks to save a merge).
  void expectFileStateKept(bool changed) {
    EXPECT_TRUE(editor.fileOpen);
    EXPECT_EQ(editor.currentFileName, "current.zuv");
    EXPECT_EQ(editor.diagramChanged, changed);
  }

  ScratchDir dir;
  // The editor is built on the host, so `host` has to be declared before it.
  ShellHost host;
  Editor editor{host};
};

TEST_F(ImportTest, TemplateCopiesOnlyTheSettingsArea) {
  // Project 99 differs from the open diagram's 12. A template import accepts that, while a diagram
  // import refuses it.
  std::vector<uint8_t> other = diagramImage(99, 3);
  other[265] = 4;  // indentSpaces
  bytes::setText(other.data() + 410, 67, "vi");
  put32(other, 14, 1234);  // its view origin is not a setting
  const std::vector<uint8_t> before = editor.db.block();
  importWithYes(importTemplate, writeDiagram("settings.zuv", other));

  // The question comes first, then the report, which names just the two settings that differ.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[0].caption, kCaptionTalvex);
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(host.messages[1].text, "Import template replaced these settings: indentation, editor filename.");
  EXPECT_EQ(host.messages[1].icon, MessageIcon::Information);
  const std::vector<uint8_t>& after = editor.db.block();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    // Bytes from 263 to the end of the header come from the template. All others, the view origin
    // at 14 and the records included, must be the old ones.
    const bool setting = i >= 263 && i < kHeaderSize;
    ASSERT_EQ(after[i], setting ? other[i] : before[i]) << "byte " << i;
  }
  EXPECT_EQ(editor.db.indentSpaces(), 4);
  EXPECT_EQ(editor.db.editorFilename(), "vi");
  expectFileStateKept(true);
}

TEST_F(ImportTest, TemplateAnsweredNoOrCancelledChangesNothing) {
  const std::vector<uint8_t> before = editor.db.block();
  // No file is queued here, as the answer No ends the command before one is needed.
  host.answers.push_back(MessageResult::No);
  importTemplate(editor);
  host.answers.push_back(MessageResult::Yes);
  // Yes to the question, then a file dialog that is cancelled.
  host.files.push_back(std::nullopt);
  importTemplate(editor);
  EXPECT_EQ(editor.db.block(), before);
  EXPECT_EQ(host.messages.size(), 2u);  // the question twice, nothing else
  // A template whose settings are the diagram's own changes nothing either.
  importWithYes(importTemplate, writeDiagram("same.zuv", before));
  EXPECT_EQ(editor.db.block(), before);
  // The flag follows a real change of the settings, not the mere fact that an import ran.
  expectFileStateKept(false);
}

// The refusals of both imports: each shows one message after the question and changes nothing.
TEST_F(ImportTest, RefusedImportFilesChangeNothing) {
  // These two images are valid but for one header field: the one at offset 4 leads to E003, the
  // one at offset 8 to E005.
  std::vector<uint8_t> older = diagramImage(12, 3);
  put32(older, 4, 9);
  std::vector<uint8_t> stride = diagramImage(12, 3);
  put16(stride, 8, 4);
  // Without `content` no file is written. `message` is the beginning of the expected text,
  // `caption` the whole caption.
  struct Case {
    void (*command)(Editor&);
    std::string name;
    std::optional<std::vector<uint8_t>> content;
    std::string message;
    std::string caption;
  };
  // "other.ext" holds a valid diagram, so its name alone is the reason for E002. The 100 bytes of
  // "short.zuv" do not even fill a header.
  const std::vector<Case> cases = {
      {importTemplate, "missing.zuv", std::nullopt, "E001: Error opening file. Probably it doesn't exist.", "TALVEX"},
      {importDiagram, "missing.zuv", std::nullopt, "E001: Error opening file. Probably it doesn't exist.", ""},
      {importTemplate, "other.ext", diagramImage(12), "E002:", ""},
      {importDiagram, "other.ext", diagramImage(12), "E002:", ""},
      {importTemplate, "older.zuv", older, "E003:", ""},
      {importDiagram, "older.zuv", older, "E003:", ""},
      {importTemplate, "short.zuv", std::vector<uint8_t>(100, 0), "E003:", ""},
      {importTemplate, "stride.zuv", stride, "E005:", ""},
      {importDiagram, "stride.zuv", stride, "E005:", ""},
      {importDiagram, "project.zuv", diagramImage(13, 3),
       "The .ZUV file that you have chosen to merge with the current one has a different Project number. The "
       "operation is not allowed. See menu \"Control/Project management...\".",
       ""},
  };
  // Taken once for all cases, so a change slipping through in one of them also fails those after
  // it.
  const std::vector<uint8_t> before = editor.db.block();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host.clear();
    const std::string path = dir.file(c.name);
    // Several cases share a file name; what an earlier one wrote must not be found by the next.
    std::filesystem::remove(path);
    if (c.content) writeBytes(path, *c.content);
    importWithYes(c.command, path);
    ASSERT_EQ(host.messages.size(), 2u);
    // rfind from position 0 finds the text only at the start, so this checks a prefix.
    EXPECT_EQ(host.messages[1].text.rfind(c.message, 0), 0u) << host.messages[1].text;
    EXPECT_EQ(host.messages[1].caption, c.caption);
    EXPECT_EQ(host.messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(editor.db.block(), before);
    expectFileStateKept(false);
  }
}

TEST_F(ImportTest, DiagramRecordsAreAppendedRelocatedAndHighlighted) {
  // Ten records go behind the twelve present: record n of the other file becomes record 12 + n.
  std::vector<uint8_t> other = diagramImage(12, 10);
  // Record 5 of the other file is a wire from its record 0 to its record 3, with a root link.
  const size_t wire = kHeaderSize + 5 * kRecordSize;
  // Links are byte offsets from the start of the block, not indexes. Offset 28 of a record holds
  // the owner link, 32 the target link and 24 the root link.
  put32(other, wire + 28, kHeaderSize);
  put32(other, wire + 32, kHeaderSize + 3 * kRecordSize);
  put32(other, wire + 24, kHeaderSize + kRecordSize);
  other[kHeaderSize + 7 * kRecordSize] = 0;  // a free record is copied all the same
  // A selection and its mode are set up so that the checks at the end can see the import drop
  // them.
  editor.edit.selectedElement = editor.db.recordAt(2);
  editor.edit.editMode = EM_SELECTED;
  const std::vector<uint8_t> before = editor.db.block();

  importWithYes(importDiagram, writeDiagram("merge.zuv", other));

  // A merge that succeeds shows nothing beyond the question.
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text.rfind("You have chosen to merge another .ZUV diagram", 0), 0u);
  EXPECT_NE(host.messages[0].text.find("simply remember NOT  to File/Save."), std::string::npos);
  EXPECT_NE(host.messages[0].text.find("Do you want to continue?"), std::string::npos);
  DiagramDatabase& db = editor.db;
  ASSERT_EQ(db.recordCount(), 22);
  EXPECT_EQ(db.databaseSize(), kHeaderSize + 22 * kRecordSize);
  // The records already there keep their places and bytes.
  for (uint32_t i = 0; i < 12; ++i)
    EXPECT_TRUE(std::equal(db.recordAt(i).data(), db.recordAt(i).data() + kRecordSize,
                           before.begin() + kHeaderSize + i * kRecordSize));
  // Links move by the twelve records now in front. The header is not part of the shift because it
  // exists once: a link to imported record 3 ends on record 15.
  const uint32_t shift = 12 * kRecordSize;
  // The wire, 5 + 12.
  Record moved = db.recordAt(17);
  EXPECT_EQ(moved.ownerLink(), kHeaderSize + shift);
  EXPECT_EQ(moved.targetLink(), kHeaderSize + 3 * kRecordSize + shift);
  EXPECT_EQ(moved.rootLink(), kHeaderSize + kRecordSize + shift);
  // Zero means no link and must stay zero; adding the shift would turn it into an offset into the
  // block.
  EXPECT_EQ(moved.spareLink(), 0u);
  // Imported record 3 sits at 15 but still carries number 3, so an element number need not equal
  // the record's index after an import.
  EXPECT_EQ(db.recordAt(15).elementNumber(), 3);  // element numbers come as they were
  // The free record 7 takes up its place at 19. Leaving it out would put the records behind it at
  // offsets other than those their links were shifted to.
  EXPECT_FALSE(db.recordAt(19).isInUse());
  // All ten imported records are listed in order, the free one too.
  ASSERT_EQ(editor.highlights.count(), 10u);
  for (uint32_t i = 0; i < 10; ++i) {
    EXPECT_EQ(editor.highlights.entries[i], db.recordAt(12 + i));
    EXPECT_TRUE(db.recordAt(12 + i).isHighlighted());
  }
  EXPECT_FALSE(editor.edit.selectedElement);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
  expectFileStateKept(true);
}

TEST_F(ImportTest, LargeImportsAreHighlightedUpTo128AndEmptyOnesAddNothing) {
  importWithYes(importDiagram, writeDiagram("big.zuv", diagramImage(12, 200)));
  // The second message is a warning, not a refusal: all 200 records are added, 12 + 200 = 212.
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].text.rfind("Oops! The diagram that you are trying to import is too big to move.", 0), 0u);
  EXPECT_NE(host.messages[1].text.find("diagrams. \r\nThe import operation will go ahead"), std::string::npos);
  EXPECT_EQ(editor.db.recordCount(), 212);
  // The list stops at 128 entries, yet the last imported record carries the highlight mark as
  // well.
  EXPECT_EQ(editor.highlights.count(), 128u);
  EXPECT_TRUE(editor.db.recordAt(211).isHighlighted());

  host.clear();
  const std::vector<uint8_t> before = editor.db.block();
  // The large import set the flag; it is cleared so that the empty import can be judged alone.
  editor.diagramChanged = false;
  importWithYes(importDiagram, writeDiagram("none.zuv", diagramImage(12, 0)));
  EXPECT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(editor.db.block(), before);
  EXPECT_FALSE(editor.diagramChanged);  // nothing was added
  EXPECT_EQ(editor.highlights.count(), 128u);  // the list is kept
}

TEST_F(ImportTest, ImportThatWouldOverflowTheRecordCountIsRefused) {
  // 65000 + 600 = 65600 records, more than the 65535 that the 16-bit count in the header can hold.
  // The refusal must come before anything is appended.
  editor.db.replaceBlock(diagramImage(12, 65000));
  const std::vector<uint8_t> before = editor.db.block();
  importWithYes(importDiagram, writeDiagram("more.zuv", diagramImage(12, 600)));
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_NE(host.messages[1].text.find("too many elements"), std::string::npos);
  EXPECT_EQ(editor.db.block(), before);
}

class ChildDiagramTest : public ImportTest {
 protected:
  // Turns record 4 of the open diagram into a node that names `path` as its child. This changes
  // the block, so a copy for comparison has to be taken afterwards.
  Record nodeNaming(const std::string& path) {
    Record node = editor.db.recordAt(4);
    node.setElementType(ET_NODE);
    node.setFilespec(path);
    return node;
  }
};

TEST_F(ChildDiagramTest, OpensTheChildInPlaceKeepingTheViewOrigin) {
  std::vector<uint8_t> child = diagramImage(12, 5);
  child[30] = 2;                // zoom level comes with the child
  put32(child, 14, 5000);       // its stored origin is not applied
  reseal(child);
  // Unlike the imports, opening a child does not insist on the .zuv extension.
  const std::string path = writeDiagram("child.anything", child);
  editor.view.viewLeft = 40;
  editor.view.viewRight = 640;
  editor.edit.editMode = EM_PRESSED;
  openChildDiagram(editor, nodeNaming(path));
  EXPECT_TRUE(host.messages.empty());
  // The block is the child's byte for byte, its stored origin of 5000 included, while the view on
  // screen stays at 40.
  EXPECT_EQ(editor.db.block(), child);
  EXPECT_EQ(editor.db.zoomLevel(), 2);
  EXPECT_EQ(editor.view.viewLeft, 40);
  // The child becomes the open file, so a later save goes to it and not to the parent.
  EXPECT_EQ(editor.currentFileName, path);
  EXPECT_TRUE(editor.fileOpen);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
}

TEST_F(ChildDiagramTest, RefusedChildLeavesTheCurrentDiagramAndFile) {
  std::vector<uint8_t> older = diagramImage(12, 3);
  put32(older, 4, 9);
  std::vector<uint8_t> lying = diagramImage(12, 3);
  // The header claims 400 records, but the file holds 3; trusting the count would read past its
  // end.
  put16(lying, 10, 400);
  const std::vector<std::pair<std::string, std::optional<std::vector<uint8_t>>>> cases = {
      {"missing.zuv", std::nullopt}, {"older.zuv", older}, {"lying.zuv", lying}};
  // In step with `cases` by index.
  const std::vector<std::string> messages = {"E001: Error opening file. Probably it doesn't exist.", "E003:", "E005:"};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].first);
    host.clear();
    const std::string path = dir.file(cases[i].first);
    if (cases[i].second) writeBytes(path, *cases[i].second);
    Record node = nodeNaming(path);
    const std::vector<uint8_t> before = editor.db.block();
    openChildDiagram(editor, node);
    // Opening a child asks no question first, so the refusal is the only message.
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.rfind(messages[i], 0), 0u) << host.messages[0].text;
    EXPECT_EQ(host.messages[0].caption, kCaptionProgramError);
    EXPECT_EQ(editor.db.block(), before);
    // The editor still names the parent as its file, so a save after the refusal cannot end up in
    // the child.
    expectFileStateKept(false);
  }
}

// A FIFO or a device named as a diagram is refused by name before anything is read: no
// reader waits for a writer or reads without end. Imports and child diagrams keep the
// diagram; Open has already reset it to the empty template.
TEST_F(ChildDiagramTest, DevicesAndPipesAreRefusedByEveryReader) {
  // Nothing ever writes to this pipe. A reader that opened it in the ordinary blocking way would
  // hang the test instead of failing it.
  const std::string pipe = dir.file("pipe.zuv");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string path;
    std::function<void(Record node)> read;
  };
  // Open comes last because it resets the diagram that the cases before it work on and compare.
  const std::vector<Case> cases = {
      {"import template", pipe, [&](Record) { importWithYes(importTemplate, pipe); }},
      {"import diagram", pipe, [&](Record) { importWithYes(importDiagram, pipe); }},
      {"child diagram", pipe, [&](Record node) { openChildDiagram(editor, node); }},
      {"child diagram", "/dev/zero", [&](Record node) { openChildDiagram(editor, node); }},
      {"open", pipe, [&](Record) {
         host.files.push_back(pipe);
         openDiagram(editor);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.path);
    host.clear();
    Record node = nodeNaming(c.path);
    const std::vector<uint8_t> before = editor.db.block();
    c.read(node);
    ASSERT_FALSE(host.messages.empty());
    // The last message is checked, as the imports show their question before it.
    EXPECT_EQ(host.messages.back().text, notRegularFileMessage(c.path));
    if (std::string(c.what) != "open") {
      EXPECT_EQ(editor.db.block(), before);
    } else {
      EXPECT_EQ(editor.db.block(), DiagramDatabase::templateImage());
    }
  }
}

}  // namespace
}  // namespace zuv::test
