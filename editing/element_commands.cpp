// The element commands over the editor session.
#include "editing/element_commands.h"

#include "editing/selection_modes.h"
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
    editor.host.messageBox(kResizeFailedMessage, kCaptionProgramError, MessageIcon::Warning);
    editor.host.destroyWindow();
    return;
  }
  editor.resetEditorReferences();
  requestFullRepaint(editor, true);
}

}  // namespace zuv
