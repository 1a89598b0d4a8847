// SPDX-License-Identifier: MIT
// The operating-system service-call dialog.
#include "shell/operating_system_dialog.h"
#include "platform/translation.h"

#include "session/editor.h"

namespace zuv {

namespace {
// Edits eight service-call texts of the diagram database in a grid of four rows and two columns.
// The constructor lays out the edits, open() fills them from the database and ok() stores them all
// back.
constexpr int kEntries = 2 * OperatingSystemDialog::kRows;
constexpr int kPrototypeWidth = 36;
}

OperatingSystemDialog::OperatingSystemDialog(Editor& editor) : EditorDialog(editor) {
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "An OS service-call can be assigned to each type of inter-task wire"));
  addStatic("");
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Sending-end prototype")).sameRow = true;
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "Receiving-end prototype")).sameRow = true;
  static const char* const kRowLabels[kRows] = {"Synchronous wire, no reply:", "Synchronous wire, with reply:",
                                                "Asynchronous wire, no reply:", "Asynchronous wire, with reply:"};
  // Each row adds its sending edit before its receiving one, but the entries are numbered by
  // column: row 1 holds edits 205 and 209, which are entries 1 and 5.
  for (int row = 0; row < kRows; ++row) {
    addEdit(kFirstSendingEnd + row, kRowLabels[row], 94).width = kPrototypeWidth;
    auto& receiving = addEdit(kFirstReceivingEnd + row, "", 94);
    receiving.sameRow = true;
    receiving.width = kPrototypeWidth;
  }
}

void OperatingSystemDialog::open() {
  // One loop covers both columns because the receiving identifiers follow straight on: editOf(4)
  // is 208.
  for (int i = 0; i < kEntries; ++i) show(editOf(i), editor().db.osServiceCall(i));
}

DialogOutcome OperatingSystemDialog::ok() {
  editor().diagramChanged = true;
  for (int i = 0; i < kEntries; ++i) editor().db.setOsServiceCall(i, entered(editOf(i)));
  return DialogOutcome::Close;
}

}  // namespace zuv
