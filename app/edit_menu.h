// SPDX-License-Identifier: MIT
// The Edit menu's Undo and Redo in talvex: their texts and greying kept up with the undo
// history.
#pragma once

namespace zuv {

class EditorWindow;

// The window's Undo and Redo items follow the history from now on.
void connectEditMenu(EditorWindow& window);

}  // namespace zuv
