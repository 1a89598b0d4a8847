// SPDX-License-Identifier: MIT
// The element-number find dialog.
#include "shell/element_find_dialog.h"
#include "platform/translation.h"

#include "database/number_format.h"
#include "session/editor.h"

namespace zuv {

// The layout and the range are tested before recordAt reads the record, and the order of the ||
// keeps it so. With 10 records, index 9 is looked at and index 10 is refused unread.
bool isFindableElement(DiagramDatabase& db, uint32_t index) {
  if (!db.hasValidLayout() || index >= db.recordCount()) return false;
  Record r = db.recordAt(index);
  return r.isInUse() && r.elementType() != ET_INVALID;
}

ElementFindDialog::ElementFindDialog(Editor& editor) : EditorDialog(editor) {
  addEdit(kNumber, ZUV_TRANSLATE_NOOP("zuv", "Element number:"), 4).width = 8;
}

// showElementFind goes by foundElement() and not by the result of runDialog, so a record left from
// an earlier run would count as a find even after Cancel.
void ElementFindDialog::open() { found_ = {}; }

DialogOutcome ElementFindDialog::ok() {
  DiagramDatabase& db = editor().db;
  const int32_t n = parseNumber(entered(kNumber));
  // The sign is tested before the cast: as a uint32_t, -1 would read as 4294967295.
  if (n < 0 || !isFindableElement(db, static_cast<uint32_t>(n))) {
    host().messageBox("Invalid or out-of-range element number.", "", MessageIcon::Warning);
    return DialogOutcome::StayOpen;
  }
  found_ = db.recordAt(static_cast<uint32_t>(n));
  db.setZoomLevel(0);
  return DialogOutcome::Close;
}

}  // namespace zuv
