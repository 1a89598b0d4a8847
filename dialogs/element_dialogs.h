// SPDX-License-Identifier: MIT
// The opener of the element property dialogs that the right button uses.
#pragma once

#include "session/element_dialog.h"

namespace zuv {

// Runs the dialog of the kind on editor.edit.dialogElement, then repaints the diagram in
// full; false, opening nothing, for kinds whose dialog is not built.
bool runElementDialog(Editor& editor, ElementDialog kind);

}  // namespace zuv
