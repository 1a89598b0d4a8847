// The Edit menu's Undo and Redo in talvex: their shortcuts, and their texts and greying
// kept up with the undo history.
#pragma once

namespace zuv {

class EditorWindow;

// Gives the window's Undo and Redo items Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y and follows the
// history from now on.
void connectEditMenu(EditorWindow& window);

}  // namespace zuv
