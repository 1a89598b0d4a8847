// SPDX-License-Identifier: MIT
// "Operating System": the service-call prototypes of the four inter-task wire kinds, one
// for the sending and one for the receiving end.
#pragma once

#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class OperatingSystemDialog : public EditorDialog {
 public:
  // Sending ends of entries 0 to 3 are edits 204 to 207; receiving ends (entries 4 to 7)
  // are edits 208 to 211.
  static constexpr int kFirstSendingEnd = 204, kFirstReceivingEnd = 208, kRows = 4;

  explicit OperatingSystemDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Operating System"); }
  void open() override;
  DialogOutcome ok() override;

  // The edit of osServiceCalls entry i.
  static int editOf(int entry) { return kFirstSendingEnd + entry; }
};

}  // namespace zuv
