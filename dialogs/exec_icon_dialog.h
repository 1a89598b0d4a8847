// SPDX-License-Identifier: MIT
// "Execution-icon configuration": the command line an execution icon runs (also the dialog
// of a node whose double-click action is the command action), its label and display.
#pragma once

#include "dialogs/icon_dialog.h"
#include "platform/translation.h"

namespace zuv {

class ExecIconDialog : public IconDialog {
 public:
  explicit ExecIconDialog(Editor& editor);
  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Execution-icon configuration"); }
};

}  // namespace zuv
