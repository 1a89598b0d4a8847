// The Edit menu's Undo and Redo in talvex.
#include "app/edit_menu.h"

#include <QAction>
#include <QKeySequence>

#include "app/editor_window.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/undo_commands.h"

namespace zuv {

void connectEditMenu(EditorWindow& window) {
  QAction* undo = window.actionFor(IDM_UNDO);
  QAction* redo = window.actionFor(IDM_REDO);
  if (!undo || !redo) return;
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  Editor& editor = window.editor();
  auto update = [undo, redo, &editor] {
    undo->setText(QString::fromLatin1(undoItemText(editor)));
    undo->setEnabled(undoAvailable(editor));
    redo->setText(QString::fromLatin1(redoItemText(editor)));
    redo->setEnabled(redoAvailable(editor));
  };
  editor.history.setListener(update);
  update();
}

}  // namespace zuv
