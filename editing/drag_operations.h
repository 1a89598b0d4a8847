// SPDX-License-Identifier: MIT
// The drag operations of the handler table (one for wires, one shared by every other kind), a
// new element put at a point, and everything that hangs on a dragged element carried along.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

void dragGeneric(Editor& editor, Record element);
void dragWire(Editor& editor, Record wire);

// Puts the element at (x, y): a wire's start there, its end at (x + 20, y + 20) and its
// middle bend at (x + 10, y + 10); any other element's top-left corner there, its centre
// half its size further.
void positionNewElement(Record element, int32_t x, int32_t y);

// Moves by (dx, dy) what hangs on the element: owned elements with their own subtrees
// (with Ctrl held, owned elements other than wires stay and are only redrawn), the start
// of wires it owns and the end of wires that end on it; each is scheduled for drawing.
void moveOwnedElements(Editor& editor, Record element, int32_t dx, int32_t dy);

}  // namespace zuv
