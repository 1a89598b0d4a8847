// SPDX-License-Identifier: MIT
// The double-click actions: back to normal size from empty space, a text element in the
// external editor, code generation from a make icon, and a node's or icon's own action
// (its source file in the editor, its command, its child diagram).
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

namespace mouse {

// The left button's double-click at client coordinates. The first click has already gone
// through the button handlers, so an element double-clicked arrives selected.
void onLeftButtonDoubleClick(Editor& editor, int clientX, int clientY);

}  // namespace mouse

// A node may run its file and child-diagram actions only at the top of its call
// structure: its execution level is 0 and no execution-flow wire into its ring 1 (a call
// cycle's closing 1-way wire and inter-task wires aside) would hand it another level.
bool isTopLevelNode(DiagramDatabase& db, Record node);

}  // namespace zuv
