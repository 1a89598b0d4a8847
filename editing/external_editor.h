// SPDX-License-Identifier: MIT
// The external-editor round trip: an element's text out to "temp.txt", the configured
// editor run until it ends, and the edited text read back into the element.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Shown wherever the editor setting names no program.
inline constexpr std::string_view kNoExternalEditor =
    "You have not yet specified an external editor. Go to menu \"Control/Configuration.../Language & Editor...\" "
    "to choose the editor.";

// The words that open `file` in the external editor: the user's own "External editor for
// every diagram" when set, else the diagram's editor setting, which runs only once the user
// agreed for this diagram (asked here). Nothing after a message (a quote not closed, with
// `advice` appended; no command) or when the user refused.
std::optional<std::vector<std::string>> externalEditorCommand(Editor& editor, const std::string& file,
                                                              std::string_view advice = {});

// Edits the text of a comment, condition or action in the user's editor. True when the
// edited text has been read back into the element (the diagram is then marked changed);
// false when the round trip was abandoned with a message and the element kept its text.
bool runExternalEditor(Editor& editor, Record element);

}  // namespace zuv
