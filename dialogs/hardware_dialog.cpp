// SPDX-License-Identifier: MIT
// The hardware-interface dialog.
#include "dialogs/hardware_dialog.h"
#include "platform/translation.h"

namespace zuv {
namespace {
// Edits a hardware interface's data type, memory type, description and access on top of the shared
// data controls. open() lets the base fill its controls and then adds the type, description and
// access, and storeOwnFields() writes these three back during the base's OK.
constexpr int kAccessGroup = 41;
}  // namespace

HardwareDialog::HardwareDialog(Editor& editor)
    : DataDialog(editor, {"Data configuration: hardware interface", "Enter a name for data:", "Display variable name",
                          Visibility::Hardware, MemoryField::Own, false, false}) {
  addFontFillAndFacts();
  addDataTypeList(kDataType, "Data type:", TypeTable::Primitive, false);
  addMemoryType();
  constexpr const char* kAccess = "ACCESS BY:";
  addRadio(kVariable, ZUV_TRANSLATE_NOOP("zuv", "Variable"), kAccessGroup, kAccess);
  addRadio(kInterrupt, ZUV_TRANSLATE_NOOP("zuv", "Interrupt"), kAccessGroup, kAccess).sameRow = true;
  auto& text = addEdit(kDescription, ZUV_TRANSLATE_NOOP("zuv", "Description:"), 894, kAccess);
  text.kind = ControlKind::MultiLineEdit;
  text.width = 40;
  text.lines = 4;
  addVisibility();
  addForce();
}

void HardwareDialog::open() {
  DataDialog::open();
  const Record e = element();
  if (!e) return;
  showDataType(kDataType);
  show(kDescription, e.initializerText());
  // A function kind above 1 matches neither radio, so both stay unticked. If the user picks none,
  // storeOwnFields() leaves that kind as it was.
  if (e.functionKind() <= 1) control(e.functionKind() == 0 ? kVariable : kInterrupt)->checked = true;
}

void HardwareDialog::storeOwnFields(Record e) {
  // The data type goes through the base, which keeps a reference type instead of storing a list
  // choice.
  storeDataType(e, kDataType);
  // The texts were cleared with the label: the description is read back.
  e.setInitializerText(entered(kDescription));
  if (checked(kVariable)) e.setFunctionKind(0);
  else if (checked(kInterrupt)) e.setFunctionKind(1);
}

}  // namespace zuv
