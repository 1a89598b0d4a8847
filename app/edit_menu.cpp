// SPDX-License-Identifier: MIT
// The Edit menu's Undo and Redo in talvex.
#include "app/edit_menu.h"

#include <QAction>

#include "app/editor_window.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/undo_commands.h"

namespace zuv {

void connectEditMenu(EditorWindow& window) {
  QAction* undo = window.actionFor(IDM_UNDO);
  QAction* redo = window.actionFor(IDM_REDO);
  if (!undo || !redo) return;
  Editor& editor = window.editor();
  // The mnemonic stays on the first letter, which the menu gave both items.
  auto update = [undo, redo, &editor] {
    undo->setText(QLatin1Char('&') + QString::fromLatin1(undoItemText(editor)));
    undo->setEnabled(undoAvailable(editor));
    redo->setText(QLatin1Char('&') + QString::fromLatin1(redoItemText(editor)));
    redo->setEnabled(redoAvailable(editor));
  };
  editor.history.setListener(update);
  update();
}

}  // namespace zuv
