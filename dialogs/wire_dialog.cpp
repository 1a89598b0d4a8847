// SPDX-License-Identifier: MIT
// The wire type radios and their type change.
#include "dialogs/wire_dialog.h"

#include "editing/wire_syntax.h"
#include "session/editor.h"

namespace zuv {
namespace {

// Ties the type radios to wire element types through one table, which serves to add the radios,
// tick the current type and store the chosen one. open() sets wire_, so storeType() must follow an
// open() that found an element.
constexpr int kTypeGroup = 1;
struct TypeRadio {
  int id;
  uint16_t type;
  const char* label;
};
constexpr TypeRadio kTypes[] = {{WireDialog::kExecution1Way, ET_SYNC_WIRE, "Execution 1-way"},
                                {WireDialog::kExecution2Way, ET_SYNC_WIRE_2WAY, "Execution 2-way"},
                                {WireDialog::kSignal1Way, ET_SIGNAL_WIRE, "Signal 1-way"}};

}  // namespace

WireDialog::WireDialog(Editor& editor) : EditorDialog(editor) {}

void WireDialog::addTypeRadios(const char* section) {
  for (const TypeRadio& t : kTypes) addRadio(t.id, t.label, kTypeGroup, section);
}

void WireDialog::open() {
  wire_ = editor().edit.dialogElement;
  if (!wire_) return;
  // The two types neither dialog offers open with no radio selected.
  for (const TypeRadio& t : kTypes) control(t.id)->checked = wire_.elementType() == t.type;
}

bool WireDialog::storeType() {
  for (const TypeRadio& t : kTypes) {
    // Skipping the type the wire already has means OK without a change is not put to the syntax
    // rules.
    if (!checked(t.id) || t.type == wire_.elementType()) continue;
    if (!checkWireTypeChange(editor(), wire_, t.type)) return false;
    wire_.setElementType(t.type);
  }
  // Also reached with no radio ticked, which counts as success and keeps the type.
  return true;
}

}  // namespace zuv
