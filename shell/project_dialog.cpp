// The "Project management" dialog.
#include "shell/project_dialog.h"

#include "database/number_format.h"
#include "shell/editor.h"

namespace zuv {
namespace {

// The last four characters of the shared 10-character decimal field: 10 shows as "  10",
// and a five-digit value loses its leading digit.
std::string lastFourOfField(uint32_t value) { return formatDecimalField(value).substr(6); }

DialogControl makeControl(int id, ControlKind kind, std::string label, size_t limit = 0, bool readOnly = false) {
  DialogControl c;
  c.id = id;
  c.kind = kind;
  c.label = std::move(label);
  c.limit = limit;
  c.readOnly = readOnly;
  return c;
}

}  // namespace

ProjectDialog::ProjectDialog(Editor& editor) : DialogModel(editor.host), editor_(editor) {
  add(makeControl(kProjectNumber, ControlKind::Edit, "Project number:", 4));
  add(makeControl(kSubProjectNumber, ControlKind::Edit, "Sub-project number:", 4));
  add(makeControl(kDatabaseVersion, ControlKind::Edit, "Database version (read only):", 4, true));
  add(makeControl(kOk, ControlKind::PushButton, "OK"));
  add(makeControl(kCancel, ControlKind::PushButton, "Cancel"));
}

void ProjectDialog::open() {
  const DiagramDatabase& db = editor_.db;
  control(kProjectNumber)->text = lastFourOfField(db.projectNumber());
  control(kSubProjectNumber)->text = lastFourOfField(db.subProjectNumber());
  control(kDatabaseVersion)->text = lastFourOfField(db.version());
}

DialogOutcome ProjectDialog::ok() {
  editor_.diagramChanged = true;
  // Empty or non-numeric text parses as 0; only the low 16 bits are kept.
  editor_.db.setProjectNumber(static_cast<uint16_t>(parseNumber(text(kProjectNumber))));
  editor_.db.setSubProjectNumber(static_cast<uint16_t>(parseNumber(text(kSubProjectNumber))));
  return DialogOutcome::Close;
}

int showProjectManagement(Editor& editor) {
  ProjectDialog dialog(editor);
  return editor.host.runDialog(dialog) ? 1 : 2;
}

}  // namespace zuv
