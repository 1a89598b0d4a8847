// SPDX-License-Identifier: MIT
// "Action wire": the code executed when execution leaves a ring, its ring, the exit after
// the action ("!!") and whether a trailing ";" is composed.
#pragma once

#include "dialogs/text_element_dialog.h"
#include "platform/translation.h"

namespace zuv {

class ActionDialog : public TextElementDialog {
 public:
  enum Id { kExitAfterReentry = 431, kNoTrailingSemicolon };

  explicit ActionDialog(Editor& editor);
  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Action wire"); }
  void open() override;

 protected:
  void storeOwnFields(Record element) override;
};

}  // namespace zuv
