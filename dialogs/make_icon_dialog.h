// SPDX-License-Identifier: MIT
// "Make icon configuration": the list of top-level nodes a make icon generates code for,
// typed or loaded from the highlight list with "Load".
#pragma once

#include "dialogs/icon_dialog.h"
#include "platform/translation.h"

namespace zuv {

class MakeIconDialog : public IconDialog {
 public:
  enum Id { kLoad = 521 };

  explicit MakeIconDialog(Editor& editor);
  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Make icon configuration"); }

 protected:
  void onClicked(int id) override;
};

}  // namespace zuv
