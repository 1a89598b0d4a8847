// SPDX-License-Identifier: MIT
// The execution-icon dialog.
#include "dialogs/exec_icon_dialog.h"

namespace zuv {

// Supplies the command-line texts to the shared icon dialog and adds no controls of its own.
ExecIconDialog::ExecIconDialog(Editor& editor)
    : IconDialog(editor, {"EXECUTE AN MSWINDOWS APPLICATION", "Execution commandline:", "Enter a name for the icon:",
                          "Display name", "Display commandline"}) {
  addSharedControls();
}

}  // namespace zuv
