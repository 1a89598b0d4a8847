// SPDX-License-Identifier: MIT
// The simple-variable dialog.
#include "dialogs/simple_data_dialog.h"
#include "database/record_flags.h"
#include "platform/translation.h"

namespace zuv {
namespace {}  // namespace

// Adds a data type, an initial value and a box for displaying it to what DataDialog offers. open()
// fills these and works out from the owner's data kind what the variable is a child of;
// onClicked() depends on that mode to decide which clicks may stand, and storeOwnFields() writes
// the added controls to the record.
SimpleDataDialog::SimpleDataDialog(Editor& editor)
    : DataDialog(editor, {"Data configuration: simple variable", "Enter a name for data:", "Display variable name",
                          Visibility::Data, MemoryField::Own, true, false}) {
  addCheckBox(kDisplayInitialValue, ZUV_TRANSLATE_NOOP("zuv", "Display initial value"), kDataSection).sameRow = true;
  addFontFillAndFacts();
  addDataTypeList(kDataType, "Data type:", TypeTable::Primitive, false);
  addMemoryType();
  addEdit(kInitialValue, ZUV_TRANSLATE_NOOP("zuv", "Initial value:"), 126, kTypeSection).width = 32;
  addVisibility();
  addForce();
  addDeclarationFormat();
}

void SimpleDataDialog::open() {
  DataDialog::open();
  const Record e = element();
  if (!e) return;
  control(kDisplayInitialValue)->checked = e.status() & kStatusSimpleDataDisplayInitialValue;
  show(kInitialValue, e.initialValue());
  showDataType(kDataType);
  const int parent = ownerDataKind();
  // A negative kind means that no data element owns the variable. Kinds other than pointer and
  // array share one value, which brings no restrictions below.
  childOfDataMode_ = parent < 0             ? kNotChildOfData
                     : parent == DK_POINTER ? kChildOfPointer
                     : parent == DK_ARRAY   ? kChildOfArray
                                            : kChildOfOtherData;
  if (childOfDataMode_ == kChildOfPointer || childOfDataMode_ == kChildOfArray) {
    // It only says what its parent points to or holds.
    emptyAndLock(kLabel);
    emptyAndLock(kInitialValue);
    // Checks that came from the record are dropped too, so a typed child opens with neither
    // visibility nor force set.
    uncheckVisibility();
    control(kForceNotInstantiated)->checked = false;
    control(kForceExternal)->checked = false;
  }
}

void SimpleDataDialog::onClicked(int id) {
  const bool typeOfParent = childOfDataMode_ == kChildOfPointer || childOfDataMode_ == kChildOfArray;
  if (id == kForceNotInstantiated && typeOfParent) {
    // Undoes the click, so the box can't be turned on for a child of a pointer or array.
    control(id)->checked = false;
  } else if (id == kForceExternal && typeOfParent) {
    control(id)->checked = false;
    uncheckVisibility();
  } else if (id == kForceExternal && childOfDataMode_ == kNotChildOfData) {
    // Only public data can be forced external.
    control(id)->checked = checked(kPublic);
    // If no visibility is checked at all, Private is chosen so that the variable ends up with one.
    if (!checked(kPublic) && !anyVisibilityChecked()) control(kPrivate)->checked = true;
  }
}

void SimpleDataDialog::storeOwnFields(Record e) {
  e.setStatus(withBits(e.status(), kStatusSimpleDataDisplayInitialValue, checked(kDisplayInitialValue)));
  // A reference type other than a pointer has no initial value.
  if (!showsReferenceType() || (e.referenceKind() & 0x0F) == 0) e.setInitialValue(entered(kInitialValue));
  storeDataType(e, kDataType);
}

}  // namespace zuv
