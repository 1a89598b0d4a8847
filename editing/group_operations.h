// "Duplicate" and "Move" of the highlighted elements: the copies and the group follow the
// pointer until the next left-button-up.
#pragma once

namespace zuv {

struct Editor;

// Appends a copy of every highlighted element (free records are never reused), re-links
// the copies among themselves, frees those that cannot stand without an original, empties
// the highlight list and resets the editor. A block that cannot grow ends the program with
// E009 once the copies made so far are re-linked.
void duplicateHighlighted(Editor& editor);
// Moves the copies of the last "Duplicate" by the pointer's displacement.
void moveDuplicates(Editor& editor);
// Moves the highlighted elements by the pointer's displacement and the wire ends on them.
void moveHighlighted(Editor& editor);

// The pointer move in idle mode while copies follow the pointer or after "Move": the group
// moves and everything is repainted. False when no group operation is pending.
bool followGroup(Editor& editor);
// The left-button-up that ends a duplicate drag or a group move; false when none was pending.
bool endGroupOperation(Editor& editor);
// Copies follow the pointer or "Move" is pending: a left-button-down is ignored.
bool groupOperationPending(const Editor& editor);

}  // namespace zuv
