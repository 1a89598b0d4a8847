// The external-editor round trip: an element's text out to "temp.txt", the configured
// editor run until it ends, and the edited text read back into the element.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Edits the text of a comment, condition or action in the user's editor.
void runExternalEditor(Editor& editor, Record element);

}  // namespace zuv
