// SPDX-License-Identifier: MIT
// The main window's message handlers and the command table.
#include "shell/main_window.h"

#include <algorithm>
#include <array>
#include <climits>
#include <filesystem>
#include <new>
#include <string_view>
#include <system_error>

#include "codegen/code_generator.h"
#include "database/integrity_check.h"
#include "dialogs/element_dialogs.h"
#include "editing/delete_keys.h"
#include "editing/double_click.h"
#include "editing/drag_operations.h"
#include "editing/element_clipboard.h"
#include "editing/element_commands.h"
#include "editing/group_operations.h"
#include "editing/mouse_editor.h"
#include "editing/release_verdict.h"
#include "editing/repaint_requests.h"
#include "editing/selection.h"
#include "files/import.h"
#include "files/leaving_question.h"
#include "files/open_save.h"
#include "files/project_dialog.h"
#include "platform/translation.h"
#include "platform/version.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/configuration_commands.h"
#include "shell/export_dialog.h"
#include "shell/undo_commands.h"
#include "view/paint_driver.h"
#include "view/printing.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

// Shown by onCreate, which then closes the window. A command that runs out of memory shows
// kAllocateFailedMessage instead, and the program goes on.
constexpr std::string_view kAllocationFailed =
    ZUV_TRANSLATE_NOOP("zuv", "Oh dear. TALVEX cannot allocate a RAM block. Exiting from TALVEX.");
constexpr std::string_view kOpenAfterFailedSave = ZUV_TRANSLATE_NOOP(
    "zuv", "Save of the current diagram was aborted. Do you want to continue with opening a new .ZUV file?");
constexpr std::string_view kHighlightFirst = ZUV_TRANSLATE_NOOP(
    "zuv",
    "You have got to highlight some elements before you can duplicate or move them. You highlight elements from "
    "the menu \"Control/Selection rectangle\" or manually by holding down the <shift> key and left-clicking on "
    "elements.");
// Serves two cases in toggleActionExit: nothing is selected, or the selected element is not an
// Action.
constexpr std::string_view kSelectActionFirst = ZUV_TRANSLATE_NOOP(
    "zuv", "An Action element must be selected (highlighted) before you toggle it's double-action (exit) feature.");
constexpr std::string_view kAboutCaption = ZUV_TRANSLATE_NOOP("zuv", "About TALVEX");
std::string aboutText() {
  return "TALVEX: the ZUV diagram editor and C code generator, version " + std::string(kVersion) +
         ".\r\nDiagrams, settings and generated code:\r\n" + std::string(kHomepage);
}

// Settles the unsaved changes before another diagram is opened. Cancelling the question ends the
// command, while a failed save leads to a second question, so the user can still go on without
// saving.
void openCommand(Editor& e) {
  switch (askToSaveChanges(e)) {
    case Leaving::Proceed: break;
    case Leaving::Cancelled: return;
    case Leaving::SaveFailed:
      // Only Yes goes on to openDiagram; any other result keeps the current diagram.
      if (e.host.messageBox(kOpenAfterFailedSave, kCaptionTalvex, MessageIcon::Question, MessageButtons::YesNo) !=
          MessageResult::Yes)
        return;
      break;
  }
  // A cancelled Open keeps the diagram, and with it the record of its unsaved changes and
  // its history.
  (void)openDiagram(e);
}

// A failed save keeps the window open just as Cancel does. There is no second question here,
// unlike in openCommand.
void exitCommand(Editor& e) {
  if (askToSaveChanges(e) == Leaving::Proceed) e.host.destroyWindow();
}

void newElement(Editor& e, NewElement kind) { createNewElement(e, kind); }
// NewElement::Wire does not tell which wire is wanted, so the type is stored in the edit state
// before createNewElement starts.
void newWire(Editor& e, uint16_t wireType) {
  e.edit.newWireType = wireType;
  createNewElement(e, NewElement::Wire);
}
// As with wires, the kind of data goes into the edit state first, because createNewElement is
// given only NewElement::Data.
void newData(Editor& e, uint8_t dataKind) {
  e.edit.newDataKind = dataKind;
  createNewElement(e, NewElement::Data);
}

// The common guard of the duplicate and move commands: their operations are entered only with at
// least one highlighted element, and otherwise the user is told how to highlight some.
void groupCommand(Editor& e, void (*operation)(Editor&)) {
  if (e.highlights.count() == 0) {
    e.host.messageBox(kHighlightFirst, "", MessageIcon::Warning);
    return;
  }
  operation(e);
}

// Flips the exit flag of the selected Action. The selection is dropped and the redraw scheduled
// before the type is tested, so an element of another type also loses its selection and then gets
// the warning.
void toggleActionExit(Editor& e) {
  // A copy of the reference is kept because the selection is cleared below, while the element is
  // still needed for the redraw and the flag.
  Record element = e.edit.selectedElement;
  if (!element) {
    e.host.messageBox(kSelectActionFirst, "", MessageIcon::Warning);
    return;
  }
  e.edit.selectedElement = {};
  e.edit.editMode = EM_IDLE;
  scheduleDraw(e, element);
  requestDrawPass(e);
  if (element.elementType() == ET_ACTION)
    element.setStyleFlags(element.styleFlags() ^ 0x20);
  else
    e.host.messageBox(kSelectActionFirst, "", MessageIcon::Warning);
}

// "Copy": the elements' bytes with the piece of the picture their points span.
void copyElementsCommand(Editor& e) {
  // The area is found by taking the device position of two points of each copied record and
  // growing a rectangle around them all. With nothing copied the command returns early, so the
  // clipboard is left alone and the inverted start rectangle is never handed over.
  const CopiedElements copied = copyElements(e);
  if (copied.bytes.empty()) return;
  // Starts inside out, so that the first point sets all four sides: for (10, 20), left and right
  // both become 10, and top and bottom both become 20.
  ClientRect area{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  // Points are converted before they are compared, so the rectangle is in device coordinates and
  // not in those of the diagram.
  auto add = [&](int32_t x, int32_t y) {
    const Point p = worldToDevice(e, x, y);
    area = {std::min(area.left, p.x), std::min(area.top, p.y), std::max(area.right, p.x), std::max(area.bottom, p.y)};
  };
  for (const Record& r : copied.records) {
    add(r.x(), r.y());
    // A wire keeps its second end in width and height as a position, while other elements keep a
    // size there. With x = 10 and width = 50, a wire adds the point at x = 50 and a box the one at
    // x = 60.
    add(r.isWire() ? r.width() : r.x() + r.width(), r.isWire() ? r.height() : r.y() + r.height());
  }
  e.host.putElementsOnClipboard(copied.bytes, area);
}

void projectManagement(Editor& e) { showProjectManagement(e); }
void about(Editor& e) { e.host.messageBox(aboutText(), kAboutCaption, MessageIcon::Information); }
// Stands in the table for commands that are known but have no effect, so that every entry has a
// function to call.
void nothing(Editor&) {}

// One row of the command table. run is a plain function pointer, so a lambda used in the table
// cannot capture anything and must take all it needs from the Editor.
struct CommandEntry {
  uint16_t id;
  void (*run)(Editor&);
};

// Every menu command, including those without a menu item (495, 497, 499) and the grayed
// ones; identifiers not listed do nothing.
constexpr std::array kCommands = {
    CommandEntry{IDM_EXIT, exitCommand},
    CommandEntry{IDM_ABOUT, about},
    CommandEntry{IDM_NODE, [](Editor& e) { newElement(e, NewElement::Node); }},
    CommandEntry{IDM_EXEC_FLOW_1WAY, [](Editor& e) { newWire(e, ET_SYNC_WIRE); }},
    CommandEntry{IDM_EXEC_FLOW_2WAY, [](Editor& e) { newWire(e, ET_SYNC_WIRE_2WAY); }},
    CommandEntry{IDM_OPEN, openCommand},
    // A failed save has shown its message; the diagram stays changed.
    CommandEntry{IDM_SAVE, [](Editor& e) { (void)saveDiagram(e); }},
    CommandEntry{IDM_SAVE_AS, [](Editor& e) { (void)saveDiagramAs(e); }},
    CommandEntry{IDM_SIMPLE_VARIABLE, [](Editor& e) { newData(e, DK_SIMPLE); }},
    CommandEntry{IDM_ZOOM_OUT, zoomOut},
    CommandEntry{IDM_ZOOM_IN, zoomIn},
    CommandEntry{IDM_NORMAL_SIZE, zoomNormal},
    CommandEntry{IDM_MUTUAL_EXCLUSION_WIRE, [](Editor& e) { newElement(e, NewElement::MutexWire); }},
    CommandEntry{IDM_GENERIC_DATA, [](Editor& e) { newData(e, DK_GENERIC); }},
    CommandEntry{IDM_ARRAY, [](Editor& e) { newData(e, DK_ARRAY); }},
    CommandEntry{IDM_STRUCTURE, [](Editor& e) { newData(e, DK_STRUCTURE); }},
    CommandEntry{IDM_DATA_HARDWARE_WIRE, [](Editor& e) { newElement(e, NewElement::DataWire); }},
    CommandEntry{IDM_HARDWARE_INTERFACE, [](Editor& e) { newElement(e, NewElement::Hardware); }},
    CommandEntry{IDM_PRINT, printCommand},
    CommandEntry{IDM_EXPORT, exportCommand},
    CommandEntry{IDM_LANGUAGE_AND_EDITOR, showLanguageEditorConfiguration},
    CommandEntry{IDM_PROJECT_MANAGEMENT, projectManagement},
    CommandEntry{IDM_GO_TO_ORIGIN, goToOrigin},
    CommandEntry{IDM_COPY_TO_CLIPBOARD, copyViewToClipboard},
    CommandEntry{IDM_COMMENT, [](Editor& e) { newElement(e, NewElement::Comment); }},
    CommandEntry{IDM_GENERATED_SOURCE_FILE, showGeneratedSourceFileConfiguration},
    CommandEntry{IDM_OPERATING_SYSTEM, showOperatingSystemConfiguration},
    CommandEntry{IDM_PREFERENCES, showPreferences},
    CommandEntry{IDM_CONDITION, [](Editor& e) { newElement(e, NewElement::Condition); }},
    CommandEntry{IDM_ACTION, [](Editor& e) { newElement(e, NewElement::Action); }},
    // The run has shown its own messages; the menu command has nothing more to do with them.
    CommandEntry{IDM_GENERATE_CODE, [](Editor& e) { (void)generateCodeBesideDiagram(e); }},
    CommandEntry{IDM_PRINTER_SETUP, nothing},
    CommandEntry{IDM_TEXT_FIND, showTextFind},
    CommandEntry{IDM_ELEMENT_FIND, showElementFind},
    CommandEntry{IDM_INTEGRITY_CHECK, [](Editor& e) { checkIntegrity(e.db, e.host); }},
    CommandEntry{IDM_DELETE_ENTIRE_DIAGRAM,
                 [](Editor& e) {
                   // The diagram is deleted only on Proceed; both Cancel and a failed save leave
                   // it as it is.
                   if (askToSaveChanges(e) == Leaving::Proceed) deleteEntireDiagram(e);
                 }},
    CommandEntry{IDM_INTER_TASK_WIRE, [](Editor& e) { newWire(e, kInterTaskWireMarker); }},
    CommandEntry{IDM_SIGNAL_WIRE_2WAY_TIMEOUT, nothing},
    CommandEntry{IDM_SIGNAL_WIRE_2WAY, [](Editor& e) { newWire(e, ET_SIGNAL_WIRE_2WAY); }},
    CommandEntry{IDM_ASYNC_SIGNAL_WIRE, [](Editor& e) { newWire(e, ET_SIGNAL_WIRE); }},
    CommandEntry{IDM_TOGGLE_ACTION_EXIT, toggleActionExit},
    CommandEntry{IDM_IMPORT_TEMPLATE, importTemplate},
    CommandEntry{IDM_IMPORT_DIAGRAM, importDiagram},
    CommandEntry{IDM_DUPLICATE_SELECTED, [](Editor& e) { groupCommand(e, duplicateSelectedElements); }},
    CommandEntry{IDM_POINTER, [](Editor& e) { newData(e, DK_POINTER); }},
    CommandEntry{IDM_EXECUTION_ICON, [](Editor& e) { newElement(e, NewElement::ExecIcon); }},
    CommandEntry{IDM_TEXT_FILE_ICON, [](Editor& e) { newElement(e, NewElement::TextFileIcon); }},
    CommandEntry{IDM_MAKE_ICON, [](Editor& e) { newElement(e, NewElement::MakeIcon); }},
    CommandEntry{IDM_SELECTION_RECTANGLE, armSelectionRectangle},
    CommandEntry{IDM_MOVE_SELECTED, [](Editor& e) { groupCommand(e, moveSelectedElements); }},
    CommandEntry{IDM_DELETE_SELECTED, nothing},
    CommandEntry{IDM_SELECTED_ELEMENTS_SAVE_AS, nothing},
    CommandEntry{IDM_UNDO, undoCommand},
    CommandEntry{IDM_MANUAL, [](Editor& e) { e.host.showManual(); }},
    CommandEntry{IDM_COPY_ELEMENTS, copyElementsCommand},
    CommandEntry{IDM_PASTE_ELEMENTS, [](Editor& e) { pasteElements(e, e.host.elementsOnClipboard()); }},
    CommandEntry{IDM_SELECT_ALL, selectAllElements},
    CommandEntry{IDM_ABOUT_QT, [](Editor& e) { e.host.aboutToolkit(); }},
    CommandEntry{IDM_REDO, redoCommand},
};

}  // namespace

// The block is set up first, as the later steps work on an editor that has one. If that fails, the
// function returns before the view is set and the timer started. The repaint and the history come
// last, once the view and the edit state are ready.
bool onCreate(Editor& e, int clientWidth, int clientHeight) {
  try {
    // Only this call is guarded: a bad_alloc from a later step would leave onCreate.
    e.db.resetToStartup();
  } catch (const std::bad_alloc&) {
    e.host.messageBox(kAllocationFailed, kCaptionProgramError, MessageIcon::Warning);
    e.host.destroyWindow();
    return false;
  }
  ViewState& v = e.view;
  v.clientWidth = clientWidth;
  v.clientHeight = clientHeight;
  v.viewLeft = 4;
  v.viewTop = 4;
  // The right and bottom edges follow from the origin and the client size: a client area of 617 x
  // 394 gives 621 and 398.
  v.viewRight = v.viewLeft + clientWidth;
  v.viewBottom = v.viewTop + clientHeight;
  e.host.startTimer(kViewTimerMilliseconds);
  ScreenResolution screen = e.host.screenResolution();
  v.screenDpiX = screen.dotsPerInchX;
  v.screenDpiY = screen.dotsPerInchY;
  computePrinterGeometry(e, printerOrFallback(e.host.defaultPrinter()));
  // The edit state starts idle, with no element being placed or pressed, so the first mouse
  // message does not continue an operation.
  e.edit.editMode = EM_IDLE;
  e.edit.pendingElement = {};
  e.edit.pressedElement = {};
  e.openElementDialog = runElementDialog;
  requestFullRepaint(e, true);
  // Must come after resetToStartup, so that the history begins with the start-up diagram.
  e.history.restart(e.db);
  return true;
}

// The timer is stopped before the message loop is told to end; 0 is the exit code.
void onDestroy(Editor& e) {
  e.host.stopTimer();
  e.host.quit(0);
}

// Looks the identifier up in kCommands and runs its function inside a transaction named after the
// command. An unknown identifier falls through the loop without effect.
void onCommand(Editor& e, uintptr_t wparam, intptr_t lparam) {
  // Only the low 16 bits are tested: 0x10000 still runs the command, while 0x10001 is ignored.
  if (lparam & 0xFFFF) return;
  // The upper half of wparam is cut off, so 0x10000 plus an identifier runs the same command as
  // the identifier alone.
  const uint16_t id = static_cast<uint16_t>(wparam & 0xFFFF);
  // Declared outside the try block, so it is still open while the catch block resets the editor
  // and asks for the repaint, and it closes when the handler returns.
  Transaction transaction(e, MessageRole::Operation, commandOperationName(id));
  for (const CommandEntry& c : kCommands) {
    if (c.id != id) continue;
    // Memory running out in a command ends the command, never the program: the diagram
    // stays as the command left it (every growth of the block is all or nothing).
    try {
      c.run(e);
    } catch (const std::bad_alloc&) {
      // The command may have stopped halfway, so the references the editor holds are reset before
      // the window is drawn again from the diagram.
      e.host.messageBox(kAllocateFailedMessage, kCaptionProgramError, MessageIcon::Warning);
      e.resetEditorReferences();
      requestFullRepaint(e, true);
    }
    return;
  }
}

// As in the other message handlers, the Transaction is declared before any work and closes by its
// destructor, so it covers the whole handler on every way out.
void onSize(Editor& e, int clientWidth, int clientHeight) {
  Transaction transaction(e, MessageRole::Passive);
  onViewSize(e, clientWidth, clientHeight);
}
// A named Operation, unlike the Passive focus message below, because accepting the offer replaces
// the diagram with the one on disk.
void onActivate(Editor& e) {
  Transaction transaction(e, MessageRole::Operation, "Reload");
  (void)offerReloadIfChangedOnDisk(e);
}

void onSetFocus(Editor& e) {
  Transaction transaction(e, MessageRole::Passive);
  // Getting the focus back repaints the same picture: a flash stays.
  if (e.view.flashedElement) e.view.focusElement = e.view.flashedElement;
  requestFullRepaint(e, false);
}
void onPaint(Editor& e, Surface& surface) {
  Transaction transaction(e, MessageRole::Paint);
  // A new element that has not followed the pointer yet still has its creation place, whose
  // reference point does not match its box; a full repaint (the window getting the focus
  // back from the menu, a scroll) would draw it there, and the follow steps, which erase by
  // the reference point, would leave that picture behind. It is shown at the pointer instead.
  if (e.redraw.redrawState == REDRAW_FULL && e.edit.editMode == EM_NEW_FOLLOWING && e.edit.pendingElement)
    positionNewElement(e.edit.pendingElement, e.edit.pointerX, e.edit.pointerY);
  // Painting comes after the new element has been moved, so the picture already shows it at the
  // pointer.
  paintDiagram(e, surface);
}
// Each key goes to one place at most: Escape cancels the running operation and goes no further,
// the delete keys are tried next, and the view gets the key only when onDeleteKeyDown returns
// false.
void onKeyDown(Editor& e, int virtualKey) {
  // The name is asked for before the key is handled, because it is worked out from the editor as
  // well as from the key, and handling the key may change the editor.
  Transaction transaction(e, MessageRole::Operation, keyOperationName(e, virtualKey));
  if (virtualKey == VK_ESCAPE) return cancelOperation(e);
  if (!onDeleteKeyDown(e, virtualKey)) onViewKeyDown(e, virtualKey);
}
void onKeyUp(Editor& e, int virtualKey) {
  Transaction transaction(e, MessageRole::Passive);
  onViewKeyUp(e, virtualKey);
}
// Runs on the timer that onCreate starts with 250 milliseconds, so about four times a second. The
// scroll step comes first, so the snap feedback is worked out for the view as it then stands.
void onTimer(Editor& e) {
  Transaction transaction(e, MessageRole::Passive);
  onScrollTick(e);
  // An edge scroll moves the ring a held wire end would snap to across the window.
  updateSnapFeedback(e);
}

void onMouseMove(Editor& e, int x, int y, unsigned flags) {
  Transaction transaction(e, MessageRole::Passive);
  // The mouse:: prefix is needed: without it the name would mean this very function, with the same
  // parameters, and the call would recurse without end. The same goes for the two left-button
  // handlers below.
  mouse::onMouseMove(e, x, y, flags);
}
void onLeftButtonDown(Editor& e, int x, int y, unsigned flags) {
  Transaction transaction(e, MessageRole::Operation);
  mouse::onLeftButtonDown(e, x, y, flags);
  // Comes after the press has been handled, so the feedback fits the edit state which the press
  // has set up.
  updateSnapFeedback(e);
}
void onLeftButtonUp(Editor& e, int x, int y, unsigned flags) {
  Transaction transaction(e, MessageRole::Operation);
  mouse::onLeftButtonUp(e, x, y, flags);
  // The release may end a drag, so the feedback is brought up to date afterwards and no ring stays
  // marked for a wire end that is no longer held.
  updateSnapFeedback(e);
}
// The flags are accepted so that the signature matches the other pointer handlers, but they are
// not passed on.
void onLeftButtonDoubleClick(Editor& e, int x, int y, unsigned) {
  Transaction transaction(e, MessageRole::Operation, "Double-click");
  mouse::onLeftButtonDoubleClick(e, x, y);
}
void onRightButtonDown(Editor& e, int x, int y, unsigned) {
  // The name depends on the editor and the pointer position, so it is taken before the click is
  // handled and can change either the diagram or the selection.
  Transaction transaction(e, MessageRole::Operation, rightButtonOperationName(e, x, y));
  mouse::onRightButtonDown(e, x, y);
}

// Handles the steps of a running pointer operation and the request for a full repaint. Unlisted
// messages are ignored, though a transaction is opened for them too.
void onPrivateMessage(Editor& e, uint32_t message, uintptr_t wparam, intptr_t lparam) {
  Transaction transaction(e, MessageRole::Passive);
  switch (message) {
    case UM_FOLLOW_POINTER: return mouse::onFollowPointer(e, wparam, lparam);
    case UM_DRAG_STEP:
    case UM_PLACE_STEP:
      mouse::onDragStep(e);
      // The snap feedback follows the step, because it depends on where the step has put the held
      // wire end. Plain mouse moves do not refresh it themselves.
      return updateSnapFeedback(e);
    // This only asks for the repaint; the drawing itself is done in onPaint.
    case UM_FULL_REPAINT: return requestFullRepaint(e, false);
    default: return;
  }
}

}  // namespace zuv
