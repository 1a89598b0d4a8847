// SPDX-License-Identifier: MIT
// The diagram file dialogs.
#include "app/diagram_file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

namespace zuv {

DiagramFileDialog::DiagramFileDialog(Kind kind, const QString& folder)
    : QFileDialog(nullptr, kind == Kind::Save ? QStringLiteral("Save As") : QStringLiteral("Open")), kind_(kind) {
  // The system's filter: the description "TALVEX Data Files " and the pattern *.zuv.
  setNameFilter(QStringLiteral("TALVEX Data Files  (*.zuv)"));
  setDefaultSuffix(QStringLiteral("zuv"));
  const bool save = kind == Kind::Save;
  setAcceptMode(save ? AcceptSave : AcceptOpen);
  setFileMode(save ? AnyFile : ExistingFile);
  // The refusal below needs the dialog's own accept, which a native dialog does not call.
  setOption(DontUseNativeDialog, save);
  setOption(DontConfirmOverwrite, true);
  setOption(ReadOnly, false);
  if (!folder.isEmpty()) setDirectory(folder);
  refuse = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
}

void DiagramFileDialog::accept() {
  if (kind_ == Kind::Save) {
    const QStringList chosen = selectedFiles();
    if (!chosen.isEmpty() && QFileInfo::exists(chosen.front())) {
      refuse(QString::fromLatin1(kExistingNameRefused));
      return;
    }
  }
  QFileDialog::accept();
}

}  // namespace zuv
