// SPDX-License-Identifier: MIT
// What the status bar says: the mode of the mouse editor (what a press will do) and the
// element under the pointer.
#pragma once

#include <string>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// "Placing a Node: press on its owner and drag, or click on empty space", "Dragging",
// "Selection rectangle: press and drag", "Move: click where the group goes"; empty when
// the editor waits for a command or a click.
std::string modeText(const Editor& editor);

// The element's kind, number and label or text: "Node 12: main", "Comment 3: note".
std::string elementText(Record element);

// The element under the pointer, as elementText; empty over empty space and while an
// operation is under way. The hit-test leaves the editor's hit and snap state as it was.
std::string elementUnderPointerText(Editor& editor);

}  // namespace zuv
