// Menu commands whose subsystems come later (the group operations): the command table
// calls these entry points.
#pragma once

namespace zuv {

struct Editor;

// "Duplicate selected elements" and "Move selected elements" with a non-empty highlight list.
void duplicateSelectedElements(Editor& editor);
void moveSelectedElements(Editor& editor);

}  // namespace zuv
