// SPDX-License-Identifier: MIT
// Opening the child diagram of a library-function node: the file named by the node's
// filespec replaces the current diagram (the caller has handled unsaved changes).
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// True when the child replaced the current diagram; false after a message, with the current
// diagram and its file as they were (so a caller that cleared diagramChanged can restore it).
bool openChildDiagram(Editor& editor, Record node);

}  // namespace zuv
