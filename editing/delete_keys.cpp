// SPDX-License-Identifier: MIT
// Delete and Ctrl+Delete.
#include "editing/delete_keys.h"

#include "database/element_deletion.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "view/view_scrolling.h"

namespace zuv {
namespace {

void deleteAndIdle(Editor& editor, Record element) {
  if (element && deleteElement(editor.db, element) == DeleteEffect::LevelsChanged) requestFullRepaint(editor, false);
}

}  // namespace

bool onDeleteKeyDown(Editor& editor, int virtualKey) {
  if (virtualKey != VK_DELETE) return false;
  EditorState& ed = editor.edit;
  if (ed.editMode == EM_SELECTED) {
    Record selected = ed.selectedElement;
    ed.selectedElement = {};
    ed.editMode = EM_IDLE;
    if (selected) {
      deleteAndIdle(editor, selected);
      requestFullRepaint(editor, true);
    }
    return true;
  }
  if (ed.editMode != EM_IDLE || !editor.host.ctrlDown()) return false;
  Record last = ed.lastPlacedElement;
  // An element deleted since it was placed (Delete, or with its owner) is not there to take back.
  if (!last || !last.isInUse()) {
    ed.lastPlacedElement = {};
    return true;
  }
  deleteAndIdle(editor, last);
  ed.lastPlacedElement = {};
  ed.selectedElement = {};
  ed.pendingElement = {};
  ed.editMode = EM_IDLE;
  requestFullRepaint(editor, true);
  return true;
}

}  // namespace zuv
