// Menu commands whose subsystems come later (printing, the clipboard copy): the command table
// calls these entry points.
#pragma once

namespace zuv {

struct Editor;

// "Print": prints the diagram on the default printer and repaints the window afterwards.
void printCommand(Editor& editor);
// "Copy to clipboard": the window's picture as a bitmap on the clipboard.
void copyViewToClipboard(Editor& editor);

}  // namespace zuv
