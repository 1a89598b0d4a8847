// Menu commands whose subsystems come later (printing, the clipboard copy, the group
// operations): the command table calls these entry points.
#pragma once

namespace zuv {

struct Editor;

// "Print": prints the diagram on the default printer and repaints the window afterwards.
void printCommand(Editor& editor);
// "Copy to clipboard": the window's picture as a bitmap on the clipboard.
void copyViewToClipboard(Editor& editor);
// "Duplicate selected elements" and "Move selected elements" with a non-empty highlight list
// (editing/group_operations.cpp).
void duplicateSelectedElements(Editor& editor);
void moveSelectedElements(Editor& editor);

}  // namespace zuv
