// SPDX-License-Identifier: MIT
// The "Project management" dialog.
#include "files/project_dialog.h"
#include "platform/translation.h"

#include "database/number_format.h"
#include "session/editor.h"

namespace zuv {
namespace {

// The last four characters of the shared 10-character decimal field: 10 shows as "  10",
// and a five-digit value loses its leading digit.
std::string lastFourOfField(uint32_t value) { return formatDecimalField(value).substr(6); }

}  // namespace

ProjectDialog::ProjectDialog(Editor& editor) : EditorDialog(editor) {
  addEdit(kProjectNumber, ZUV_TRANSLATE_NOOP("zuv", "Project number:"), 4).width = 6;
  addEdit(kSubProjectNumber, ZUV_TRANSLATE_NOOP("zuv", "Sub-project number:"), 4).width = 6;
  DialogControl& version = addEdit(kDatabaseVersion, ZUV_TRANSLATE_NOOP("zuv", "Database version (read only):"), 4);
  version.readOnly = true;
  version.width = 6;
}

void ProjectDialog::open() {
  const DiagramDatabase& db = editor().db;
  show(kProjectNumber, lastFourOfField(db.projectNumber()));
  show(kSubProjectNumber, lastFourOfField(db.subProjectNumber()));
  show(kDatabaseVersion, lastFourOfField(db.version()));
}

DialogOutcome ProjectDialog::ok() {
  editor().diagramChanged = true;
  // Empty or non-numeric text parses as 0; only the low 16 bits are kept.
  editor().db.setProjectNumber(static_cast<uint16_t>(parseNumber(entered(kProjectNumber))));
  editor().db.setSubProjectNumber(static_cast<uint16_t>(parseNumber(entered(kSubProjectNumber))));
  return DialogOutcome::Close;
}

int showProjectManagement(Editor& editor) {
  ProjectDialog dialog(editor);
  return editor.host.runDialog(dialog) ? 1 : 2;
}

}  // namespace zuv
