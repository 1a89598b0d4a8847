// SPDX-License-Identifier: MIT
// "Condition element": the expression that decides whether execution leaves a ring, its ring
// and whether it is an if ("?") or a while ("??").
#pragma once

#include "dialogs/text_element_dialog.h"
#include "platform/translation.h"

namespace zuv {

class ConditionDialog : public TextElementDialog {
 public:
  enum Id { kIfTrue = 421, kWhileTrue };

  explicit ConditionDialog(Editor& editor);
  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Condition element"); }
  void open() override;

 protected:
  void onClicked(int id) override;
  void storeOwnFields(Record element) override;
};

}  // namespace zuv
