// SPDX-License-Identifier: MIT
// The structure dialog.
#include "dialogs/structure_data_dialog.h"

namespace zuv {

StructureDataDialog::StructureDataDialog(Editor& editor)
    : DataDialog(editor, {"Data configuration: structure", "Name of structure:", "Display name or datatype",
                          Visibility::Data, MemoryField::Own, true, true}) {
  addFontFillAndFacts();
  addDataTypeList(kStructureType, "Structure type:", TypeTable::Structure, true);
  addStatic("Note: a structure whose structure type is the blank first entry is a template: it requires "
            "data-elements to be attached as its members.",
            kTypeSection);
  addStatic("-- NOT SUPPORTED THIS VERSION OF TALVEX", kTypeSection);
  addMemoryType();
  auto& init = addEdit(kInitializer, "Initialization (comma-delimited):", 894, kTypeSection);
  init.width = 40;
  addVisibility();
  addForce();
  addDeclarationFormat();
}

void StructureDataDialog::open() {
  DataDialog::open();
  const Record e = element();
  if (!e) return;
  show(kInitializer, e.initializerText());
  showDataType(kStructureType);
  // Under a pointer or an array it is only the type of its parent.
  if (ownerDataKind() == DK_POINTER || ownerDataKind() == DK_ARRAY) {
    emptyAndLock(kLabel);
    emptyAndLock(kInitializer);
  }
}

void StructureDataDialog::storeOwnFields(Record e) {
  storeDataType(e, kStructureType);
  e.setInitializerText(zeros(Record::initializerTextSize));
  e.setInitializerText(entered(kInitializer));
}

}  // namespace zuv
