// Opening the child diagram of a library-function node: the file named by the node's
// filespec replaces the current diagram (the caller has handled unsaved changes).
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

void openChildDiagram(Editor& editor, Record node);

}  // namespace zuv
