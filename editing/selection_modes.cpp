// Stand-ins for the selection rectangle and the group moves until they are built: no group
// ever follows the pointer, and a button-up ends the rectangle modes (arrow cursor, idle) so
// the editor never stays in them.
#include "editing/selection_modes.h"

#include "session/editor.h"

namespace zuv {

bool groupFollowsPointer(const Editor&) { return false; }
void moveGroupWithPointer(Editor&) {}
void endGroupMove(Editor&) {}

void selectionRectButtonDown(Editor&) {}
void selectionRectPointerMove(Editor&) {}
void selectionRectButtonUp(Editor& editor) {
  editor.host.setCursorShape(CursorShape::Arrow);
  editor.edit.selectionRect = {};
  editor.edit.editMode = EM_IDLE;
}

}  // namespace zuv
