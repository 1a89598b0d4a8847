// SPDX-License-Identifier: MIT
// The export choice.
#include "shell/export_dialog.h"
#include "platform/translation.h"

#include "session/editor.h"

namespace zuv {

ExportDialog::ExportDialog(Editor& editor) : EditorDialog(editor) {
  // One choice is checked from the start, so OK without a click means the current view and
  // wholeDiagram() gives false.
  addRadio(kCurrentView, ZUV_TRANSLATE_NOOP("zuv", "Current view"), 1, "Picture of").checked = true;
  addRadio(kWholeDiagram, ZUV_TRANSLATE_NOOP("zuv", "Whole diagram"), 1, "Picture of");
}

void exportCommand(Editor& editor) {
  ExportDialog dialog(editor);
  // Cancel ends the command before the host is asked for a picture.
  if (!editor.host.runDialog(dialog)) return;
  editor.host.exportPicture(dialog.wholeDiagram());
}

}  // namespace zuv
