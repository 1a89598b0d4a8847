// "Duplicate" and "Move" of the highlighted elements: the copies and the group follow the
// pointer until the next left-button-up.
#pragma once

namespace zuv {

struct Editor;

// The menu commands "Duplicate selected elements" and "Move selected elements", called with
// a non-empty highlight list: a new element still following the pointer is discarded, the
// cursor goes onto the group, then the copies are made or the move is armed.
void duplicateSelectedElements(Editor& editor);
void moveSelectedElements(Editor& editor);

// Appends a copy of every highlighted element (free records are never reused), re-links
// the copies among themselves, frees those that cannot stand without an original, empties
// the highlight list and resets the editor. A block that cannot grow ends the program with
// E009 once the copies made so far are re-linked.
void duplicateHighlighted(Editor& editor);
// Moves the copies of the last "Duplicate" by the pointer's displacement.
void moveDuplicates(Editor& editor);
// Moves the highlighted elements by the pointer's displacement and the wire ends on them.
void moveHighlighted(Editor& editor);

// The mouse handlers' share (the copies or the group following the pointer, the release
// that ends them): editing/selection_modes.h.

}  // namespace zuv
