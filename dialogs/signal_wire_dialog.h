// SPDX-License-Identifier: MIT
// "Asynchronous signal wire configuration": the type of a signal wire.
#pragma once

#include "dialogs/wire_dialog.h"
#include "platform/translation.h"

namespace zuv {

class SignalWireDialog : public WireDialog {
 public:
  explicit SignalWireDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Asynchronous signal wire configuration"); }
  DialogOutcome ok() override;
};

}  // namespace zuv
