// SPDX-License-Identifier: MIT
// Where the mouse state machine hands over to the selection rectangle and the group moves
// of "Duplicate" and "Move": the modes EM_RECT_ARMED, EM_RECT_ANCHORED, EM_RECT_DRAGGING and
// the group that follows the pointer in idle mode.
#pragma once

namespace zuv {

struct Editor;

// True while "Duplicate" copies or a "Move" group follow the pointer: left-button-downs are
// ignored meanwhile.
bool groupFollowsPointer(const Editor& editor);
// An idle-mode pointer move while the group follows the pointer.
void moveGroupWithPointer(Editor& editor);
// Every left-button-up: ends a pending group move or duplicate drag. So does a command that
// starts another pointer operation while the group follows the pointer.
void endGroupMove(Editor& editor);

// The three selection-rectangle modes' share of the left button and the pointer moves.
void selectionRectButtonDown(Editor& editor);
void selectionRectPointerMove(Editor& editor);
void selectionRectButtonUp(Editor& editor);

}  // namespace zuv
