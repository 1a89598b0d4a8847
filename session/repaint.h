// SPDX-License-Identifier: MIT
// The repaint requests every layer makes of the window: a full repaint, the erase and draw
// lists, and the passes over them. Only the functions whose names end in "Now" paint at
// once (they re-enter the paint driver before they return); the others only ask.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// The window is invalidated (its background erased first when `erase`) and the next paint
// draws every element; with `erase` that paint leaves the picture exact.
void requestFullRepaint(Editor& editor, bool erase);
// The next paint draws in full, without invalidating: for a paint already under way, or a
// picture of the caller's own.
void drawInFullOnNextPaint(Editor& editor);

// The operation's passes drew everything it changed: the end of the message repaints
// where they erased or drew (settlePicture), without a repaint of everything first.
void repaintWhatThePassesDrew(Editor& editor);

// Called when a message ends with no operation under way. The incremental passes are for
// speed while something moves; once it rests, the window must show exactly what a full
// repaint of the diagram draws. Unless the picture is known to be such a repaint and no
// paint is pending, this asks for an exact repaint: of the union of everything the passes
// erased or drew since the picture was last exact (cleared, every element drawn clipped to
// it), or of the whole cleared window when that is cheaper or the passes cannot tell.
void settlePicture(Editor& editor);

// Whether repainting only the damage (the union of what the passes erased or drew since the
// picture was last exact) sets the picture right, and costs less than the whole window.
bool repaintRegionWillDo(const Editor& editor);

// Adds an element to the erase list (and invalidates without erase) or to the draw list;
// none, an element already listed and a 97th element are not added.
void scheduleErase(Editor& editor, Record element);
void scheduleDraw(Editor& editor, Record element);
// scheduleDraw of a neighbour whose pixels an erase pass may have wiped: the end of the
// operation repaints what the pass wrote, so one the full list cannot take is not missed.
void scheduleRepairDraw(Editor& editor, Record element);
// Invalidates without erase for the draw pass over the draw list; the paint follows when
// the loop is idle.
void requestDrawPass(Editor& editor);
// Runs the erase pass over the erase list before returning.
void erasePassNow(Editor& editor);
// Runs the draw pass over the draw list before returning.
void drawPassNow(Editor& editor);
// Repaints the whole window before returning (a dialog over it was moved, a find brought
// an element into view, a selection rectangle grew), keeping the pointer position the paint
// may move.
void repaintMainWindowNow(Editor& editor, bool erase);

}  // namespace zuv
