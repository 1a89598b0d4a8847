// SPDX-License-Identifier: MIT
// The condition dialog.
#include "dialogs/condition_dialog.h"
#include "platform/translation.h"

#include "database/number_format.h"
#include "database/record_flags.h"

namespace zuv {
namespace {
// Edits a condition's ring and its choice between if and while, on top of the shared text-element
// dialog. The two radios form one group and map to a two-bit field of the mark flags, which open()
// reads and storeOwnFields() replaces.
constexpr int kKindGroup = 2;
}  // namespace

ConditionDialog::ConditionDialog(Editor& editor)
    : TextElementDialog(editor, {"Enter condition expression to exit ring:", "(note maximum 1022 characters)", false,
                                 "Display label on diagram"}) {
  addRingEdit();
  addRadio(kIfTrue, ZUV_TRANSLATE_NOOP("zuv", "if TRUE, exit ring"), kKindGroup);
  addRadio(kWhileTrue, ZUV_TRANSLATE_NOOP("zuv", "while TRUE, exit ring"), kKindGroup).sameRow = true;
  addEditorButtonAndNotes(
      false, "(Ring-1 is a special case: if TRUE, will exit node, else execution goes to outermost ring)");
}

void ConditionDialog::open() {
  TextElementDialog::open();
  if (!element()) return;
  // Any stored kind other than 1, including 0, is shown as while.
  control((element().markFlags() & kMarkConditionKind) == kMarkConditionIf ? kIfTrue : kWhileTrue)->checked = true;
}

// The ring is read from the edit as it stands now, not from the record, so a ring just typed
// counts.
void ConditionDialog::onClicked(int id) {
  // Ring 1 offers no while-loop.
  if (id == kWhileTrue && parseNumber(text(kRing)) == 1) setChecked(kIfTrue, true);
  TextElementDialog::onClicked(id);
}

void ConditionDialog::storeOwnFields(Record e) {
  e.setRingNumber(static_cast<uint8_t>(parseNumber(entered(kRing))));
  // Both kind bits are cleared before the new one goes in, or if (1) and while (2) could combine
  // to 3. The other marks survive: 0x81 changed to while becomes 0x82.
  e.setMarkFlags(static_cast<uint8_t>((e.markFlags() & ~kMarkConditionKind) |
                                      (checked(kIfTrue) ? kMarkConditionIf : kMarkConditionWhile)));
}

}  // namespace zuv
