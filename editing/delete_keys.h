// SPDX-License-Identifier: MIT
// The Delete keys: Delete removes the selected element, Ctrl+Delete the element placed last.
#pragma once

namespace zuv {

struct Editor;

// A key press that may be Delete or Ctrl+Delete (Ctrl read from the host): true when it was
// one of them in a mode that takes it, and the other keys are left to the view.
bool onDeleteKeyDown(Editor& editor, int virtualKey);

}  // namespace zuv
