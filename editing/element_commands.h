// SPDX-License-Identifier: MIT
// The element commands on the editor session: a new element from the Elements menu, deleting
// one element, and "Delete entire diagram".
#pragma once

#include "database/element_creation.h"
#include "database/element_deletion.h"

namespace zuv {

struct Editor;

// The menu command's whole creation: none while a mouse operation is in progress; otherwise
// a group following the pointer ends as a button-up would end it, then createElement with
// the editor's data kind and wire type, then pendingElement = the record and editMode =
// EM_NEW_FOLLOWING. None if nothing was created.
Record createNewElement(Editor& editor, NewElement kind);

// Deletes one element and asks for the full repaint its deletion needs.
void deleteElement(Editor& editor, Record element);

// Frees every element and cuts the diagram back to the empty template (E009 and the window
// closes when the block cannot be resized).
void deleteEntireDiagram(Editor& editor);

}  // namespace zuv
