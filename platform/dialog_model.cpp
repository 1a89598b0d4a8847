// SPDX-License-Identifier: MIT
// Control bookkeeping shared by every dialog model.
#include "platform/dialog_model.h"

#include <algorithm>

namespace zuv {

// Keeps a dialog's controls in one vector, finds them by id or text, and applies user actions to
// them. setText, click and select ignore unknown or disabled controls; otherwise they change the
// state first and then run the dialog's hook, which therefore sees the new value. setChecked works
// through click, and setText on a drop-down works through select, so that change arrives as
// onClicked, not onTextChanged.
DialogControl& DialogModel::add(DialogControl c) {
  controls_.push_back(std::move(c));
  // This reference, like the pointers from control(), lasts only until another add makes the
  // vector reallocate.
  return controls_.back();
}

DialogControl* DialogModel::control(int id) {
  for (auto& c : controls_)
    if (c.id == id) return &c;
  return nullptr;
}

const DialogControl* DialogModel::control(int id) const {
  return const_cast<DialogModel*>(this)->control(id);
}

const DialogControl* DialogModel::controlNamed(std::string_view text) const {
  for (const DialogControl& c : controls_)
    if (c.kind != ControlKind::Static && c.label == text) return &c;
  auto takesText = [](const DialogControl& c) {
    return c.kind == ControlKind::Edit || c.kind == ControlKind::MultiLineEdit || c.kind == ControlKind::ComboBox;
  };
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i].kind != ControlKind::Static || controls_[i].label != text) continue;
    for (size_t j = i + 1; j < controls_.size(); ++j)
      if (takesText(controls_[j])) return &controls_[j];
    // Only the first static text with this label counts; a later one is not tried.
    return nullptr;
  }
  return nullptr;
}

std::string_view DialogModel::text(int id) const {
  const DialogControl* c = control(id);
  return c ? std::string_view(c->text) : std::string_view();
}

bool DialogModel::checked(int id) const {
  const DialogControl* c = control(id);
  return c && c->checked;
}

void DialogModel::setText(int id, std::string_view text) {
  DialogControl* c = control(id);
  if (!c || c->readOnly || !c->enabled) return;
  if (c->kind == ControlKind::ComboBox) {
    auto entry = std::find(c->items.begin(), c->items.end(), text);
    if (entry != c->items.end()) select(id, static_cast<int>(entry - c->items.begin()));
    return;
  }
  // With limit 3, "abcd" is stored as "abc".
  c->text = std::string(c->limit && text.size() > c->limit ? text.substr(0, c->limit) : text);
  onTextChanged(id);
}

void DialogModel::click(int id) {
  DialogControl* c = control(id);
  if (!c || !c->enabled) return;
  if (c->kind == ControlKind::CheckBox) {
    c->checked = !c->checked;
  } else if (c->kind == ControlKind::RadioButton) {
    // The clicked button is cleared along with its group and then set, leaving one checked even if
    // it already was.
    for (auto& other : controls_)
      if (other.kind == ControlKind::RadioButton && other.radioGroup == c->radioGroup) other.checked = false;
    c = control(id);
    c->checked = true;
  }
  onClicked(id);
}

void DialogModel::setChecked(int id, bool checked) {
  DialogControl* c = control(id);
  if (c && c->checked != checked) click(id);
}

void DialogModel::select(int id, int index) {
  DialogControl* c = control(id);
  // Index -1 is refused too, so a selection cannot be cleared here.
  if (!c || !c->enabled || index < 0 || index >= static_cast<int>(c->items.size())) return;
  c->selected = index;
  onClicked(id);
}

}  // namespace zuv
