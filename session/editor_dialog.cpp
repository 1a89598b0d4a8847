// SPDX-License-Identifier: MIT
// Shared behaviour of the dialogs over the editor session.
#include "session/editor_dialog.h"

#include "session/editor.h"

namespace zuv {

EditorDialog::EditorDialog(Editor& editor) : DialogModel(editor.host), editor_(editor) {}

// On a cleared picture: drawn over the old one, highlights and a flash would be inverted
// twice, and an in-line node (which has no fill to cover the old inversion) would vanish.
void EditorDialog::moved() { repaintMainWindowNow(editor_, true); }

namespace {

DialogControl makeControl(int id, ControlKind kind, std::string label, std::string section) {
  DialogControl c;
  c.id = id;
  c.kind = kind;
  c.label = std::move(label);
  c.section = std::move(section);
  return c;
}

}  // namespace

DialogControl& EditorDialog::addEdit(int id, std::string label, size_t limit, std::string section) {
  DialogControl c = makeControl(id, ControlKind::Edit, std::move(label), std::move(section));
  c.limit = limit;
  return add(std::move(c));
}

DialogControl& EditorDialog::addStatic(std::string text, std::string section, int id) {
  return add(makeControl(id, ControlKind::Static, std::move(text), std::move(section)));
}

DialogControl& EditorDialog::addCheckBox(int id, std::string label, std::string section) {
  return add(makeControl(id, ControlKind::CheckBox, std::move(label), std::move(section)));
}

DialogControl& EditorDialog::addRadio(int id, std::string label, int group, std::string section) {
  DialogControl c = makeControl(id, ControlKind::RadioButton, std::move(label), std::move(section));
  c.radioGroup = group;
  return add(std::move(c));
}

void EditorDialog::show(int id, std::string_view text) {
  // An id without a control is ignored.
  if (DialogControl* c = control(id)) c->text = std::string(text);
}

// The result points into the control's own text, so it must be used or copied before that text
// changes.
std::string_view EditorDialog::entered(int id) const {
  const DialogControl* c = control(id);
  if (!c) return {};
  std::string_view t = c->text;
  // A limit of 0 means no limit; with a limit of 8, a text of 10 characters yields its first 8.
  return c->limit && t.size() > c->limit ? t.substr(0, c->limit) : t;
}

}  // namespace zuv
