// SPDX-License-Identifier: MIT
// Undo, Redo and the points where the history takes its steps.
#include "shell/undo_commands.h"

#include <array>

#include "editing/element_dialog_kind.h"
#include "editing/release_verdict.h"
#include "editing/repaint_requests.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/menu_layout.h"
#include "view/hit_testing.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

// Undoes, redoes or gives up changes by having the history put the diagram block back, then makes
// the editor fit the restored block. All three commands end a restore in afterRestore, which drops
// the editor's references and asks for a full repaint; cancelOperation then rebuilds the
// highlights. The availability tests and item texts look at the pending operation first, as
// undoCommand does. The remaining functions derive a step's name from a command, a key or a
// right-click, an empty one meaning no name.
bool isRectangleMode(int mode) { return mode == EM_RECT_ARMED || mode == EM_RECT_ANCHORED || mode == EM_RECT_DRAGGING; }

// After the block was put back: nothing the editor held of the old block stays.
void afterRestore(Editor& e) {
  // Read before the reset, so that the cursor is decided by the mode that was active until now.
  const bool rectangle = isRectangleMode(e.edit.editMode);
  e.resetEditorReferences();
  // modeText shows its "Move" hint while either of these is set, so both are cleared.
  e.highlights.duplicates.clear();
  e.highlights.groupMovePending = false;
  if (rectangle) e.host.setCursorShape(CursorShape::Arrow);
  updateSnapFeedback(e);
  requestFullRepaint(e, true);
}

// Searches depth first and returns the first match, or null; the pointer leads into the given
// entries and is good only as long as they are.
const MenuEntry* findItem(const std::vector<MenuEntry>& entries, uint16_t command) {
  for (const MenuEntry& entry : entries) {
    if (entry.kind == MenuEntry::Kind::Item && entry.command == command) return &entry;
    if (const MenuEntry* found = findItem(entry.children, command)) return found;
  }
  return nullptr;
}

struct NamedCommand {
  uint16_t command;
  std::string_view name;
};
// Commands whose step is not named after their menu item, or that have none.
constexpr std::array kCommandNames = {
    NamedCommand{IDM_DUPLICATE_SELECTED, "Duplicate"},
    NamedCommand{IDM_MOVE_SELECTED, "Move"},
    NamedCommand{IDM_GENERATE_CODE, "Generate code"},
    NamedCommand{IDM_INTER_TASK_WIRE, "Inter-task wire"},
    NamedCommand{IDM_SIGNAL_WIRE_2WAY, "Signal wire, 2-way"},
    NamedCommand{IDM_TOGGLE_ACTION_EXIT, "Action exit"},
};

}  // namespace

void undoCommand(Editor& e) {
  UndoHistory& h = e.history;
  if (h.operationPending() || operationInProgress(e)) {
    // What the operation has changed so far goes; the steps before it stay.
    h.revert(e.db);
    h.endOperation();
  } else if (!h.undo(e.db)) {
    return;
  }
  afterRestore(e);
}

void cancelOperation(Editor& e) {
  EditorState& ed = e.edit;
  ViewState& v = e.view;
  // An edge scroll started by the operation stops with it.
  v.scrollVelocityX = v.scrollVelocityY = 0;
  if (ed.cursorClipped) {
    e.host.releaseCursor();
    ed.cursorClipped = false;
  }
  if (isRectangleMode(ed.editMode)) {
    ed.selectionRect = {};
    ed.editMode = EM_IDLE;
    e.host.setCursorShape(CursorShape::Arrow);
    requestFullRepaint(e, true);
    return;
  }
  UndoHistory& h = e.history;
  if (!h.operationPending() && !operationInProgress(e)) return;
  HighlightList& list = e.highlights;
  // Collected as links before the revert, because records of the old block cannot be kept across
  // it. While duplicates exist, only duplicatedLinks counts and the entries are left out.
  std::vector<uint32_t> highlighted = list.duplicatedLinks;
  if (list.duplicates.empty())
    for (const Record& r : list.entries) highlighted.push_back(r.link());
  // When the revert fails, the operation stays open and the editor's references are kept.
  if (!h.revert(e.db)) return;
  h.endOperation();
  afterRestore(e);
  for (uint32_t link : highlighted) {
    // Each link is looked up anew in the restored block; one that does not lead to a used,
    // highlighted record is dropped.
    const Record r = e.db.resolveLink(link);
    if (r && r.isInUse() && r.isHighlighted()) list.add(r);
  }
  if (list.count()) list.clearHighlightsOnPaint = false;
}

void redoCommand(Editor& e) {
  if (!redoAvailable(e) || !e.history.redo(e.db)) return;
  afterRestore(e);
}

bool undoAvailable(const Editor& e) { return e.history.operationPending() || e.history.canUndo(); }
// Redo is refused while an operation is pending, whereas undoAvailable counts that operation as
// something to undo even with no earlier step.
bool redoAvailable(const Editor& e) { return !e.history.operationPending() && e.history.canRedo(); }

std::string undoItemText(const Editor& e) {
  const UndoHistory& h = e.history;
  const std::string_view name = h.operationPending() ? h.operationName() : h.undoName();
  return undoAvailable(e) ? "Undo " + std::string(name) : "Undo";
}

std::string redoItemText(const Editor& e) {
  return redoAvailable(e) ? "Redo " + std::string(e.history.redoName()) : "Redo";
}

std::string_view commandOperationName(uint16_t command) {
  for (const NamedCommand& c : kCommandNames)
    if (c.command == command) return c.name;
  // Reached only when the table has no entry, so a table name wins over the menu text.
  for (const Menu& menu : mainMenuBar())
    if (const MenuEntry* item = findItem(menu.entries, command)) {
      std::string_view text = item->text;
      // An item "Open..." gives the step name "Open".
      if (text.ends_with("...")) text.remove_suffix(3);
      return text;
    }
  return {};
}

std::string_view keyOperationName(const Editor& e, int virtualKey) {
  if (virtualKey != VK_DELETE) return {};
  // Ctrl is read at the time of the call, so the name must be asked for while the key press is
  // being handled.
  return e.host.ctrlDown() ? "Delete last placed" : "Delete";
}

std::string_view rightButtonOperationName(Editor& e, int clientX, int clientY) {
  if (e.edit.editMode != EM_IDLE) return {};
  const Point p = clientToWorld(e, clientX, clientY);
  const Record element = elementAtPoint(e, p.x, p.y);
  return element ? elementDialogTitle(elementDialogFor(element)) : std::string_view();
}

}  // namespace zuv
