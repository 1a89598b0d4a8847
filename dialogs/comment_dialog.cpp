// SPDX-License-Identifier: MIT
// The comment dialog.
#include "dialogs/comment_dialog.h"

namespace zuv {

// Supplies only the texts and options of a comment; TextElementDialog does the rest.
CommentDialog::CommentDialog(Editor& editor)
    : TextElementDialog(editor, {"Comment text:", "(1022 characters maximum)", true, "Display comment"}) {
  addEditorButtonAndNotes(true, nullptr);
}

}  // namespace zuv
