// SPDX-License-Identifier: MIT
// The array dialog.
#include "dialogs/array_data_dialog.h"
#include "platform/translation.h"

namespace zuv {

ArrayDataDialog::ArrayDataDialog(Editor& editor)
    : DataDialog(editor, {"Data configuration: array", "Name of array:", "Display name or datatype", Visibility::Data,
                          MemoryField::Pointer, true, false}) {
  addFontFillAndFacts();
  addDataTypeList(kDataType, "Data type:", TypeTable::Primitive, true);
  addMemoryType();
  addEdit(kElementCount, ZUV_TRANSLATE_NOOP("zuv", "# elements in array:"), 62, kTypeSection).width = 10;
  // The long label goes above its edit.
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Initialization of elements, comma-delimited, double-quotes for strings:"),
            kTypeSection);
  addEdit(kInitializer, "", 894, kTypeSection).width = 60;
  addVisibility();
  addForce();
  addDeclarationFormat();
}

void ArrayDataDialog::open() {
  DataDialog::open();
  const Record e = element();
  if (!e) return;
  show(kElementCount, e.initialValue());
  show(kInitializer, e.initializerText());
  showDataType(kDataType);
  // Under a pointer or an array it is only the type of its parent; under a pointer it has
  // no size either.
  const int parent = ownerDataKind();
  if (parent == DK_POINTER) emptyAndLock(kElementCount);
  if (parent == DK_POINTER || parent == DK_ARRAY) {
    emptyAndLock(kLabel);
    emptyAndLock(kInitializer);
  }
}

void ArrayDataDialog::storeOwnFields(Record e) {
  storeDataType(e, kDataType);
  e.setInitialValue(entered(kElementCount));
  e.setInitializerText(zeros(Record::initializerTextSize));
  e.setInitializerText(entered(kInitializer));
}

}  // namespace zuv
