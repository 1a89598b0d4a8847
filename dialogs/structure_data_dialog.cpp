// SPDX-License-Identifier: MIT
// The structure dialog.
#include "dialogs/structure_data_dialog.h"
#include "platform/translation.h"

namespace zuv {

// Adds a structure type and an initializer to the controls of DataDialog. open() loads both from
// the element, and storeOwnFields() writes them back to the record it is given. Under a pointer or
// an array, the name and the initializer are emptied and locked.
StructureDataDialog::StructureDataDialog(Editor& editor)
    : DataDialog(editor, {"Data configuration: structure", "Name of structure:", "Display name or datatype",
                          Visibility::Data, MemoryField::Own, true, true}) {
  addFontFillAndFacts();
  addDataTypeList(kStructureType, "Structure type:", TypeTable::Structure, true);
  addStatic(ZUV_TRANSLATE_NOOP("zuv",
                               "Note: a structure whose structure type is the blank first entry is a template: it "
                               "requires ") "data-elements to be attached as its members.",
            kTypeSection);
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "-- NOT SUPPORTED THIS VERSION OF TALVEX"), kTypeSection);
  addMemoryType();
  auto& init = addEdit(kInitializer, ZUV_TRANSLATE_NOOP("zuv", "Initialization (comma-delimited):"), 894, kTypeSection);
  init.width = 40;
  addVisibility();
  addForce();
  addDeclarationFormat();
}

void StructureDataDialog::open() {
  DataDialog::open();
  const Record e = element();
  // Without an element there is nothing to show, and the locking below is skipped as well.
  if (!e) return;
  show(kInitializer, e.initializerText());
  showDataType(kStructureType);
  // Under a pointer or an array it is only the type of its parent.
  if (ownerDataKind() == DK_POINTER || ownerDataKind() == DK_ARRAY) {
    emptyAndLock(kLabel);
    // This has to follow the show() above, which would otherwise put the stored initializer back.
    emptyAndLock(kInitializer);
  }
}

void StructureDataDialog::storeOwnFields(Record e) {
  storeDataType(e, kStructureType);
  // The field is zeroed in full first, so a shorter initializer leaves no end of the old one
  // behind.
  e.setInitializerText(zeros(Record::initializerTextSize));
  e.setInitializerText(entered(kInitializer));
}

}  // namespace zuv
