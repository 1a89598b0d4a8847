// SPDX-License-Identifier: MIT
// The main window's handlers: start-up, shut-down, the command table and its questions.
#include <new>

#include "shell/command_ids.h"
#include "shell/main_window.h"
#include "shell/undo_commands.h"
#include "support/recording_surface.h"
#include "support/shell_fixtures.h"
#include "view/view_scrolling.h"

namespace zuv::test {
namespace {

// Calls the main window's handlers directly on an Editor whose ShellHost stands in for the window
// system. Answers to message boxes, chosen files and dialog scripts are queued in the host before
// a command runs, and the host records the messages, repaints and the request to close for the
// checks afterwards. MainWindowTest starts from a created window, and OpenQuestionsTest adds an
// unsaved change and a file to open. Tests that need a special host before onCreate build their
// own.
constexpr std::string_view kSaveQuestion = "The current diagram has changed. Do you want to save it?";
constexpr std::string_view kAbortedQuestion =
    "Save of the current diagram was aborted. Do you want to continue with opening a new .ZUV file?";
constexpr std::string_view kHighlightFirst =
    "You have got to highlight some elements before you can duplicate or move them. You highlight elements from "
    "the menu \"Control/Selection rectangle\" or manually by holding down the <shift> key and left-clicking on "
    "elements.";
constexpr std::string_view kSelectAction =
    "An Action element must be selected (highlighted) before you toggle it's double-action (exit) feature.";

class MainWindowTest : public ::testing::Test {
 protected:
  // A failed assertion in SetUp makes googletest skip the test body, so no test runs on a window
  // that was not created.
  void SetUp() override { ASSERT_TRUE(onCreate(editor, 600, 400)); }
  ShellHost host;
  // Declared after host because it keeps a reference to it: members are built in this order and
  // destroyed in reverse, so the host outlives the editor.
  Editor editor{host};
};

TEST_F(MainWindowTest, CreateSetsUpTheStartupDiagramViewAndTimer) {
  // Compares the whole data block, so creating the window may not alter a single byte of the
  // startup diagram.
  EXPECT_EQ(editor.db.block(), DiagramDatabase().block());
  EXPECT_EQ(editor.view.viewLeft, 4);
  EXPECT_EQ(editor.view.viewTop, 4);
  // The view starts at 4,4 and spans the 600 by 400 passed to onCreate, which gives 604 and 404.
  EXPECT_EQ(editor.view.viewRight, 604);
  EXPECT_EQ(editor.view.viewBottom, 404);
  EXPECT_EQ(editor.view.screenDpiX, 120);
  EXPECT_EQ(editor.view.screenDpiY, 72);
  EXPECT_EQ(host.timerPeriod, 250);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
  ASSERT_EQ(host.invalidations.size(), 1u);
  EXPECT_TRUE(host.invalidations[0]);
  EXPECT_TRUE(host.messages.empty());
}

TEST(MainWindowStartup, CtrlArrowStepsAPageAlsoWithoutAPrinter) {
  // Screen 120 x 72 dots per inch. Without a printer the page is the A4 sheet at 600 dots
  // per inch (4961 x 7016) that printing would write to a PDF file.
  struct Case {
    // The values are dots per inch across and down, then page width and height. The empty entry
    // stands for no printer.
    PrinterInfo printer;
    int stepX, stepY;
  } cases[] = {
      {{}, 4961 * 4 / 20 - 10, 7016 * 4 / 33 - 10},
      {{600, 600, 0, 0}, 4961 * 4 / 20 - 10, 7016 * 4 / 33 - 10},  // a printer that reports no page
      {{300, 300, 2400, 3000}, 2400 * 4 / 10 - 10, 3000 * 4 / 16 - 10},
  };
  // The divisors in the table equal printer dpi * 4 / screen dpi in whole numbers: 600 * 4 / 120 =
  // 20 and 600 * 4 / 72 = 33. For the A4 sheet this gives 19844 / 20 - 10 = 982 across and 28064 /
  // 33 - 10 = 840 down.
  for (const Case& c : cases) {
    ShellHost host;
    // Must be set before onCreate, after which the page steps are expected to be ready. The
    // fixture would already have created its window, so this test builds its own.
    host.printer = c.printer;
    Editor editor{host};
    ASSERT_TRUE(onCreate(editor, 600, 400));
    EXPECT_GT(editor.view.pageStepX, 0);
    EXPECT_EQ(editor.view.pageStepX, c.stepX);
    EXPECT_EQ(editor.view.pageStepY, c.stepY);
    host.ctrl = true;
    onKeyDown(editor, VK_RIGHT);
    onKeyDown(editor, VK_UP);
    // With Ctrl the view moves within onKeyDown, without a timer tick. For A4 the left edge goes
    // from 4 to 986 and the top from 4 to -836, so the origin may become negative.
    EXPECT_EQ(editor.view.viewLeft, 4 + c.stepX);
    EXPECT_EQ(editor.view.viewTop, 4 - c.stepY);
  }
}

TEST_F(MainWindowTest, ElementCommandsChooseTheirWireTypeOrDataKind) {
  const std::vector<std::pair<uint16_t, uint16_t>> wires = {{IDM_EXEC_FLOW_1WAY, 10}, {IDM_EXEC_FLOW_2WAY, 11},
                                                             {IDM_ASYNC_SIGNAL_WIRE, 13}, {IDM_SIGNAL_WIRE_2WAY, 14},
                                                             {IDM_INTER_TASK_WIRE, 999}};
  for (auto [command, type] : wires) {
    // Reset before each command so that the value left by the row before cannot pass for this one.
    editor.edit.newWireType = 0;
    onCommand(editor, command);
    EXPECT_EQ(editor.edit.newWireType, type) << command;
  }
  const std::vector<std::pair<uint16_t, uint8_t>> data = {{IDM_SIMPLE_VARIABLE, DK_SIMPLE}, {IDM_POINTER, DK_POINTER},
                                                           {IDM_STRUCTURE, DK_STRUCTURE}, {IDM_ARRAY, DK_ARRAY},
                                                           {IDM_GENERIC_DATA, DK_GENERIC}};
  for (auto [command, kind] : data) {
    // As with the wires, a value from the previous row must not be mistaken for a result.
    editor.edit.newDataKind = 0xFF;
    onCommand(editor, command);
    EXPECT_EQ(editor.edit.newDataKind, kind) << command;
  }
}

// A full repaint before the first pointer move draws the new element where the follow steps
// will erase it: at the pointer, its reference point at the centre of its box.
TEST_F(MainWindowTest, AFullRepaintShowsANewElementAtThePointer) {
  editor.edit.pointerX = 200;
  editor.edit.pointerY = 150;
  onCommand(editor, IDM_NODE);
  // The command has created the record, but no click has placed it yet; until then the editor
  // holds it as the pending element.
  Record node = editor.edit.pendingElement;
  ASSERT_TRUE(node);
  onSetFocus(editor);
  RecordingSurface surface;
  onPaint(editor, surface);
  EXPECT_EQ(node.x(), 200);
  EXPECT_EQ(node.y(), 150);
  EXPECT_EQ(node.centerX(), 200 + node.width() / 2);
  EXPECT_EQ(node.centerY(), 150 + node.height() / 2);
}

// A host whose synchronous paints run the window's paint message, counting the full passes.
struct PaintingShellHost : ShellHost {
  // Several requests before a paint merge into one pending repaint, as a window merges its invalid
  // areas. The base class still records each request.
  void invalidate(bool erase) override {
    ShellHost::invalidate(erase);
    pending = true;
  }
  void paintNow() override {
    // With nothing invalid there is nothing to paint, so a needless call does not raise the count.
    if (!pending) return;
    // Cleared before painting, so that an invalidation made during onPaint stays pending for the
    // next call instead of being lost.
    pending = false;
    // Has to be read before onPaint, because a finished paint sets the state back to REDRAW_NONE.
    if (editor->redraw.redrawState == REDRAW_FULL) ++fullPasses;
    RecordingSurface surface;
    onPaint(*editor, surface);
  }
  // Not owned. The editor needs the host to be constructed, so the pointer is filled in afterwards
  // and must be set before the first paint.
  Editor* editor = nullptr;
  bool pending = false;
  int fullPasses = 0;
};

// Scrolling repaints the window on a cleared picture at once; that picture is exact, so the
// end of the message asks for no second full repaint.
TEST(MainWindowRepaint, AScrollStepRepaintsOnceOnAClearedPicture) {
  PaintingShellHost host;
  Editor editor(host);
  host.editor = &editor;
  ASSERT_TRUE(onCreate(editor, 600, 400));
  // Carries out the full repaint that onCreate asked for; otherwise it would be mixed up with the
  // one the scroll step causes.
  host.paintNow();
  ASSERT_EQ(editor.redraw.redrawState, REDRAW_NONE);
  onKeyDown(editor, VK_RIGHT);
  // Counting starts after the key press, so the one pass expected below belongs to the timer tick.
  host.fullPasses = 0;
  onTimer(editor);
  // The key alone just starts the scroll; the tick moves the view, here by 3 units.
  EXPECT_EQ(editor.view.viewLeft, 4 + 3);
  EXPECT_EQ(host.fullPasses, 1);
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_NONE);
  EXPECT_FALSE(editor.redraw.pictureStale);
}

TEST_F(MainWindowTest, CommandsFromControlsUnknownIdsAndGrayedItemsDoNothing) {
  onCommand(editor, IDM_SELECTION_RECTANGLE, 0x1234);  // a control's handle in the low half
  // The low half of 0x10001 is 1, and anything but zero there marks the message as coming from a
  // control.
  onCommand(editor, IDM_EXIT, 0x10001);
  for (int id : {int(IDM_PRINTER_SETUP), int(IDM_SIGNAL_WIRE_2WAY_TIMEOUT), int(IDM_DELETE_SELECTED),
                 int(IDM_SELECTED_ELEMENTS_SAVE_AS), 0, 9999})
    onCommand(editor, id);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_FALSE(host.destroyed);
  EXPECT_TRUE(host.messages.empty());
  // Only the low 16 bits of the first parameter carry the identifier.
  onCommand(editor, 0x70000 | IDM_SELECTION_RECTANGLE, 0x70000);
  // This time the command runs: the third argument 0x70000 has a low half of zero, so it does not
  // count as a control, and the high bits of the identifier are ignored.
  EXPECT_EQ(editor.edit.editMode, EM_RECT_ARMED);
  EXPECT_EQ(host.cursor, CursorShape::CrossHair);
}

TEST_F(MainWindowTest, GroupCommandsNeedHighlightedElements) {
  for (uint16_t id : {IDM_DUPLICATE_SELECTED, IDM_MOVE_SELECTED}) {
    host.clear();
    onCommand(editor, id);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, kHighlightFirst);
    EXPECT_EQ(host.messages[0].caption, "");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  }
  host.clear();
  // One highlighted element is enough for the command to go ahead without the message.
  editor.highlights.add(editor.db.recordAt(0));
  onCommand(editor, IDM_DUPLICATE_SELECTED);
  EXPECT_TRUE(host.messages.empty());
}

TEST_F(MainWindowTest, ToggleActionExitFlipsTheDoubleActionOfASelectedAction) {
  // Nothing is selected yet, so this must be refused just like the wrong element type further
  // down.
  onCommand(editor, IDM_TOGGLE_ACTION_EXIT);
  EXPECT_EQ(host.lastText(), kSelectAction);

  Record action = editor.db.recordAt(3);
  action.setElementType(ET_ACTION);
  action.setStyleFlags(0x40);
  // The command flips bit 0x20 and keeps the rest: 0x40 becomes 0x60, and the second pass turns it
  // back into 0x40.
  for (uint8_t expected : {0x60, 0x40}) {
    host.clear();
    // Selected again in each pass, because the command drops the selection when it ends.
    editor.edit.selectedElement = action;
    editor.edit.editMode = EM_SELECTED;
    onCommand(editor, IDM_TOGGLE_ACTION_EXIT);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(action.styleFlags(), expected);
    EXPECT_FALSE(editor.edit.selectedElement);
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
    // The command has ended: the window is repainted in full, without the selection.
    EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
    EXPECT_TRUE(editor.redraw.exactRepaintPending);
  }

  // Another selected element is deselected and redrawn, but keeps its flags.
  Record comment = editor.db.recordAt(4);
  comment.setElementType(ET_COMMENT);
  editor.edit.selectedElement = comment;
  onCommand(editor, IDM_TOGGLE_ACTION_EXIT);
  EXPECT_EQ(host.lastText(), kSelectAction);
  EXPECT_EQ(comment.styleFlags() & 0x20, 0);
  EXPECT_FALSE(editor.edit.selectedElement);
}

TEST_F(MainWindowTest, ProjectManagementShowsTheLastFourCharactersAndStoresOnOk) {
  editor.db.setProjectNumber(12345);
  editor.db.setSubProjectNumber(10);
  std::vector<std::string> shown;
  // The fields are read before anything is typed, so shown holds what the dialog displayed on
  // opening.
  host.dialogs.push_back([&](DialogModel& d) {
    EXPECT_EQ(d.caption(), "Project management");
    for (int id : {204, 205, 206}) shown.emplace_back(d.text(id));
    d.setText(206, "99");          // read-only
    d.setText(204, "70000");       // cut at four characters
    d.setText(205, "abc");
    return d.ok() == DialogOutcome::Close;
  });
  onCommand(editor, IDM_PROJECT_MANAGEMENT);
  // 12345 appears as its last four digits, and 10 is padded with spaces to four characters.
  EXPECT_EQ(shown, (std::vector<std::string>{"2345", "  10", "  10"}));
  // 70000 was cut to 7000 while typing, and abc does not parse and is stored as 0. The 99 typed
  // into the read-only field leaves the version at 10.
  EXPECT_EQ(editor.db.projectNumber(), 7000);
  EXPECT_EQ(editor.db.subProjectNumber(), 0);
  EXPECT_EQ(editor.db.version(), 10u);
  EXPECT_TRUE(editor.diagramChanged);

  // Takes the stored numbers back to the saved state, so the cancel check below starts with the
  // changed flag off.
  undoCommand(editor);
  EXPECT_FALSE(editor.diagramChanged);
  const std::vector<uint8_t> before = editor.db.block();
  host.dialogs.push_back([](DialogModel& d) {
    d.setText(204, "1");
    d.cancel();
    return false;
  });
  onCommand(editor, IDM_PROJECT_MANAGEMENT);
  EXPECT_EQ(editor.db.block(), before);
  EXPECT_FALSE(editor.diagramChanged);
}

class OpenQuestionsTest : public MainWindowTest {
 protected:
  void SetUp() override {
    // An override replaces the base SetUp, so the window exists only if it is called here, and it
    // must come before the diagram is changed.
    MainWindowTest::SetUp();
    path = dir.file("next.zuv");
    writeBytes(path, diagramImage(3, 4));
    // Without an unsaved change Open would not ask the save question that these tests are about.
    changeTheDiagram(editor);
  }
  // Checks the name as well as the flag, since an open file alone does not show that it is this
  // one.
  bool opened() const { return editor.fileOpen && editor.currentFileName == path; }
  ScratchDir dir;
  std::string path;
};

TEST_F(OpenQuestionsTest, NoToTheSaveQuestionOpensWithoutSaving) {
  host.answers = {MessageResult::No};
  // Queued for the file dialog, which comes after the question has been answered.
  host.files.push_back(path);
  onCommand(editor, IDM_OPEN);
  EXPECT_EQ(host.texts(), std::vector<std::string>{std::string(kSaveQuestion)});
  EXPECT_EQ(host.messages[0].caption, kCaptionTalvex);
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Question);
  EXPECT_TRUE(opened());
  EXPECT_FALSE(editor.diagramChanged);
}

TEST_F(OpenQuestionsTest, AFailedSaveAsksWhetherToOpenAnywayACancelledOneKeepsTheDiagram) {
  constexpr std::string_view kNoNumber =
      "Excuse me, but you did not allocate non-zero Project and Sub-project numbers to this diagram. Aborting save "
      "operation.";
  // Cancel, Escape (no answer), and Yes with the save's project prompt cancelled: nothing else
  // is asked and the diagram stays.
  for (int way = 0; way < 3; ++way) {
    host.clear();
    if (way == 0) host.answers = {MessageResult::Cancel};
    // The comma joins both actions under the one condition: the answer Yes, and a cancel for the
    // project prompt that the save then shows.
    if (way == 2) host.answers = {MessageResult::Yes}, host.cancelNextDialog();
    onCommand(editor, IDM_OPEN);
    EXPECT_EQ(host.texts(), std::vector<std::string>{std::string(kSaveQuestion)}) << way;
    EXPECT_EQ(host.messages[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_FALSE(opened());
    EXPECT_TRUE(editor.diagramChanged);
  }
  // A save that fails (OK in the prompt without a number) asks whether to open anyway.
  for (MessageResult second : {MessageResult::No, MessageResult::Yes}) {
    host.clear();
    host.answers = {MessageResult::Yes, second};
    host.answerProjectDialog("0");
    // The file dialog is reached only when the last question is answered with Yes, so a file is
    // queued for that pass alone.
    if (second == MessageResult::Yes) host.files.push_back(path);
    onCommand(editor, IDM_OPEN);
    EXPECT_EQ(host.texts(), (std::vector<std::string>{std::string(kSaveQuestion), std::string(kNoNumber),
                                                      std::string(kAbortedQuestion)}));
    EXPECT_EQ(opened(), second == MessageResult::Yes);
    EXPECT_EQ(editor.diagramChanged, second == MessageResult::No);
  }
}

TEST_F(OpenQuestionsTest, CancelledOpenKeepsTheChangedFlagAFailedOneClearsIt) {
  host.answers = {MessageResult::No};
  // An empty optional stands for a cancelled file dialog. Nothing has been replaced at that point,
  // so the flag must survive.
  host.files.push_back(std::nullopt);
  onCommand(editor, IDM_OPEN);
  EXPECT_TRUE(editor.diagramChanged);  // the diagram and its unsaved changes are still there
  // The first attempt left the diagram changed, so the question comes up again and needs another
  // answer.
  host.answers = {MessageResult::No};
  host.files.push_back(dir.file("missing.zuv"));
  onCommand(editor, IDM_OPEN);
  EXPECT_FALSE(editor.diagramChanged);  // replaced by the empty template
}

TEST_F(OpenQuestionsTest, SaveThatFailsKeepsTheChangedFlag) {
  host.cancelNextDialog();
  onCommand(editor, IDM_SAVE);
  EXPECT_TRUE(editor.diagramChanged);
  // The cancelled prompt stored no number, so the second save asks for one again and then for a
  // file name.
  host.answerProjectDialog("5");
  host.files.push_back(dir.file("saved.zuv"));
  onCommand(editor, IDM_SAVE);
  EXPECT_FALSE(editor.diagramChanged);
}

TEST_F(MainWindowTest, DestroyEndsTheLoopWithoutAQuestion) {
  changeTheDiagram(editor);
  // The save question belongs to the Exit command. Once the window is being destroyed it is too
  // late to ask, even with unsaved changes.
  onDestroy(editor);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(host.quitCode, 0);
}

TEST_F(MainWindowTest, ExitAsksFirstAndOnlyNoOrASaveLeaves) {
  onCommand(editor, IDM_EXIT);
  EXPECT_TRUE(host.destroyed) << "nothing unsaved: no question";
  EXPECT_TRUE(host.messages.empty());

  struct Case {
    std::vector<MessageResult> answers;
    bool cancelSaveAs;
    bool leaves;
  } cases[] = {
      {{MessageResult::Cancel}, false, false},
      {{}, false, false},                     // Escape, or the box closed
      {{MessageResult::Yes}, true, false},    // the Save as dialog that Yes opened, cancelled
      {{MessageResult::No}, false, true},
  };
  // With a project number set, answering Yes goes on to the Save as dialog instead of stopping at
  // the project prompt.
  editor.db.setProjectNumber(5);
  changeTheDiagram(editor);
  for (const Case& c : cases) {
    host.clear();
    // The first Exit above, and any row that leaves, sets this, so each row has to start with it
    // off.
    host.destroyed = false;
    host.answers = {c.answers.begin(), c.answers.end()};
    if (c.cancelSaveAs) host.files.push_back(std::nullopt);
    onCommand(editor, IDM_EXIT);
    EXPECT_EQ(host.texts(), std::vector<std::string>{std::string(kSaveQuestion)}) << "no other box";
    EXPECT_EQ(host.destroyed, c.leaves);
    // Also holds for No: the program leaves without saving, but the diagram is not marked as
    // saved.
    EXPECT_TRUE(editor.diagramChanged);
  }
  // Yes saves, then leaves.
  ScratchDir dir;
  host.clear();
  host.destroyed = false;
  host.answers = {MessageResult::Yes};
  host.files.push_back(dir.file("left.zuv"));
  onCommand(editor, IDM_EXIT);
  EXPECT_TRUE(host.destroyed);
  // The file has the full size of the database, so the save was complete before the window went
  // away.
  EXPECT_EQ(readBytes(dir.file("left.zuv")).size(), editor.db.databaseSize());
  EXPECT_FALSE(editor.diagramChanged);
}

// Memory running out inside a command ends the command with E009, not the program, and
// the diagram stays as it was.
TEST_F(MainWindowTest, AnAllocationFailureInACommandIsReportedAndTheDiagramKept) {
  // Throws from the file opening inside the save, so the exception has to pass through the save
  // code before onCommand turns it into a message.
  struct ExhaustedFileSystem : FileSystem {
    int open(const std::string&, int, mode_t) override { throw std::bad_alloc(); }
  } exhausted;
  editor.fileSystem = &exhausted;
  // An open file with a name and a non-zero project number lets Save go straight to the file
  // system without a prompt; no answers are queued here.
  editor.fileOpen = true;
  editor.currentFileName = "kept.zuv";
  editor.db.setProjectNumber(3);
  const std::vector<uint8_t> before = editor.db.block();
  host.messages.clear();
  onCommand(editor, IDM_SAVE);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "E009: Oh dear. TALVEX failed to allocate a RAM block. Aborting operation.");
  EXPECT_EQ(host.messages[0].caption, "PROGRAM OR USER ERROR");
  EXPECT_EQ(editor.db.databaseSize(), before.size());
  EXPECT_TRUE(editor.fileOpen);
  // The failed command still ends in a full repaint, so nothing half drawn is left on the screen.
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
  // The substitute is a local object and ends with this function, while the editor belongs to the
  // fixture and lives longer. Its pointer must go back to the system's file system first.
  editor.fileSystem = &systemFileSystem();
}

}  // namespace
}  // namespace zuv::test
