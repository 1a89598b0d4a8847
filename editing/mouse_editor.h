// SPDX-License-Identifier: MIT
// The mouse editing state machine: the pointer messages of the main window in every
// editing mode, and the private messages that spread a pointer move over the message loop.
#pragma once

#include <cstdint>

namespace zuv {

struct Editor;

namespace mouse {

// The pointer messages at client coordinates with the MK_ flags of platform/host.h. Each
// first converts the position into the editor's pointerX, pointerY.
void onLeftButtonDown(Editor& editor, int clientX, int clientY, unsigned flags);
void onLeftButtonUp(Editor& editor, int clientX, int clientY, unsigned flags);
void onMouseMove(Editor& editor, int clientX, int clientY, unsigned flags);
void onRightButtonDown(Editor& editor, int clientX, int clientY);

// A new element that still follows the pointer (no button went down for it) is discarded, as
// a button-up would discard it; for the commands that start another pointer operation.
void abandonNewElement(Editor& editor);

// UM_FOLLOW_POINTER: the new element moves to the world position the message carries.
void onFollowPointer(Editor& editor, uintptr_t wparam, intptr_t lparam);
// UM_DRAG_STEP and UM_PLACE_STEP: the pending element's drag operation follows the pointer.
void onDragStep(Editor& editor);

// The world position a UM_FOLLOW_POINTER message carries, packed and unpacked.
void packPointer(int32_t x, int32_t y, uintptr_t& wparam, intptr_t& lparam);
void unpackPointer(uintptr_t wparam, intptr_t lparam, int32_t& x, int32_t& y);

}  // namespace mouse
}  // namespace zuv
