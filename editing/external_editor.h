// The external-editor round trip: an element's text out to "temp.txt", the configured
// editor run until it ends, and the edited text read back into the element.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Edits the text of a comment, condition or action in the user's editor. True when the
// edited text has been read back into the element (the diagram is then marked changed);
// false when the round trip was abandoned with a message and the element kept its text.
bool runExternalEditor(Editor& editor, Record element);

}  // namespace zuv
