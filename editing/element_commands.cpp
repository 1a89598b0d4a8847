// SPDX-License-Identifier: MIT
// The element commands over the editor session.
#include "editing/element_commands.h"

#include "editing/selection_modes.h"
#include "files/leaving_question.h"
#include "files/open_save.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "view/view_transform.h"

namespace zuv {

Record createNewElement(Editor& editor, NewElement kind) {
  if (editor.edit.editMode != EM_IDLE) return {};
  // A group that follows the pointer would swallow the click that places the new element.
  endGroupMove(editor);
  Record r = createElement(editor.db, editor.host, kind, editor.edit.newDataKind, editor.edit.newWireType);
  if (!r) return {};
  editor.edit.pendingElement = r;
  editor.edit.editMode = EM_NEW_FOLLOWING;
  return r;
}

void deleteElement(Editor& editor, Record element) {
  if (deleteElement(editor.db, element) == DeleteEffect::LevelsChanged) requestFullRepaint(editor, false);
}

void deleteEntireDiagram(Editor& editor) {
  if (!clearDiagram(editor.db)) {
    // The records were freed before the block failed to shrink: the last committed state
    // comes back, so that it can be saved before the window goes (without one, nothing may
    // be saved over the file).
    if (!editor.history.revert(editor.db)) editor.db.markBlockLost();
    exitAfterAllocationFailure(editor);
    return;
  }
  editor.resetEditorReferences();
  requestFullRepaint(editor, true);
}

}  // namespace zuv
