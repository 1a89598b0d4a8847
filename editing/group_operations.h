// SPDX-License-Identifier: MIT
// "Duplicate" and "Move" of the highlighted elements: the copies and the group follow the
// pointer until the next left-button-up.
#pragma once

#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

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
// Appends a record with these bytes (kRecordSize of them); none when the block cannot grow.
Record appendCopy(DiagramDatabase& db, const uint8_t* bytes);
// Re-links copies of the records whose links are `originals` (copy i of original i) among
// themselves: a wire goes only with the elements at both of its ends, a child only with its
// owner and its top-level ancestor, and the others are freed; a node copied alone becomes
// a further clone of its master, or (NodeAlone::Free, another diagram's node) a free node.
enum class NodeAlone { Clone, Free };
void relinkCopies(const std::vector<uint32_t>& originals, const std::vector<Record>& copies, NodeAlone nodeAlone);

// Moves every point of the element (for a wire its ends and bends too) by dx, dy.
void moveWhole(Record element, int32_t dx, int32_t dy);
// Moves the copies of the last "Duplicate" by the pointer's displacement.
void moveDuplicates(Editor& editor);
// Moves the highlighted elements by the pointer's displacement and the wire ends on them.
void moveHighlighted(Editor& editor);

// The mouse handlers' share (the copies or the group following the pointer, the release
// that ends them): editing/selection_modes.h.

}  // namespace zuv
