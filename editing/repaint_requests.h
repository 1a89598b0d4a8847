// The repaint requests of the mouse editor: the synchronous erase pass, the draw pass, the
// full repaint, and the neighbours an erase pass may have painted over. (The element under
// the pointer is elementAtPoint, view/hit_testing.h.)
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Invalidate without erase, redraw state 1, paint at once.
void erasePass(Editor& editor);
// Invalidate without erase, redraw state 2; the paint follows when the loop is idle.
void drawPass(Editor& editor);
// Invalidate (with or without background erase), redraw state 3.
void fullRepaint(Editor& editor, bool erase);

// Schedules drawing of every element whose reference point lies less than 100 units from
// the pointer on both axes, and of every wire with an end less than 40 units from it.
void scheduleDrawNearby(Editor& editor);

}  // namespace zuv
