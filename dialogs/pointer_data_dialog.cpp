// SPDX-License-Identifier: MIT
// The pointer dialog.
#include "dialogs/pointer_data_dialog.h"
#include "platform/translation.h"

namespace zuv {

PointerDataDialog::PointerDataDialog(Editor& editor)
    : DataDialog(editor, {"Data configuration: pointer", "Name of pointer:", "Display variable name", Visibility::Data,
                          MemoryField::Pointer, false, false}) {
  addFontFillAndFacts();
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Note: You must attach a data-element to this pointer."), kTypeSection,
            kAttachNote);
  addMemoryType();
  addVisibility();
  addForce();
  addDeclarationFormat();
}

void PointerDataDialog::open() {
  DataDialog::open();
  // A pointer under a pointer is only the type pointed to.
  if (ownerDataKind() == DK_POINTER) emptyAndLock(kLabel);
}

}  // namespace zuv
