// SPDX-License-Identifier: MIT
// The action dialog.
#include "dialogs/action_dialog.h"
#include "platform/translation.h"

#include "database/number_format.h"
#include "database/record_flags.h"

namespace zuv {
namespace {}  // namespace

// Adds a ring number and two flags to the shared text-element dialog. The constructor creates the
// controls, open() fills the checkboxes after the base class has opened, and storeOwnFields()
// writes ring and flags back to the record.
ActionDialog::ActionDialog(Editor& editor)
    : TextElementDialog(editor, {"Enter action on exit from ring:", "(1022 characters maximum)", true,
                                 "Display action on diagram"}) {
  addRingEdit();
  addCheckBox(kExitAfterReentry, ZUV_TRANSLATE_NOOP("zuv", "Exit from ring-1 after reentry"));
  addCheckBox(kNoTrailingSemicolon, ZUV_TRANSLATE_NOOP("zuv", "Do not auto-compose trailing \";\""));
  addEditorButtonAndNotes(
      true, "(exit will be from closest encompassing \"?\" attached to ring-1 of a node within current function)");
}

void ActionDialog::open() {
  TextElementDialog::open();
  if (!element()) return;
  control(kExitAfterReentry)->checked = element().exitAfterAction();
  control(kNoTrailingSemicolon)->checked = element().noAutoSemicolon();
}

void ActionDialog::storeOwnFields(Record e) {
  // Bit 0x20 means exit only on an action element; on data the same bit holds lifetime or file
  // visibility.
  e.setStyleFlags(withBits(e.styleFlags(), kStyleExit, checked(kExitAfterReentry)));
  // Text without a number stores ring 0, and the cast keeps the low eight bits, so 256 also
  // becomes 0.
  e.setRingNumber(static_cast<uint8_t>(parseNumber(entered(kRing))));
  e.setMarkFlags(withBits(e.markFlags(), kMarkNoSemicolon, checked(kNoTrailingSemicolon)));
}

}  // namespace zuv
