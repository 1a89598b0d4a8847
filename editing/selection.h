// SPDX-License-Identifier: MIT
// The highlight list as the user builds it: Shift-click, the selection rectangle, and the
// cursor placed on the group before it is duplicated or moved.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Appends the element to the highlight list; ignored for none, for an element already
// listed and when the list holds 128. The caller sets the mark.
void addHighlight(Editor& editor, Record element);
bool isHighlighted(const Editor& editor, Record element);
// Shift-click: sets the element's highlight mark and adds it to the list.
void highlightElement(Editor& editor, Record element);

// Marks and adds, in record order, every element whose reference point lies strictly inside
// the selection rectangle (the list is not emptied first); then clears the rectangle.
void selectInsideRect(Editor& editor);

// "Selection rectangle": the cross-hair cursor and EM_RECT_ARMED. A new element still
// following the pointer is discarded and a group following it ends first.
void armSelectionRectangle(Editor& editor);

// The selection rectangle's steps in the mouse handlers: editing/selection_modes.h.

// Moves the mouse cursor onto the first highlighted element (a wire's middle bend point,
// else its x, y) and forgets the last pointer position, so the next move has no displacement.
void placeCursorOnGroup(Editor& editor);

}  // namespace zuv
