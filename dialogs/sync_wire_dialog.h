// SPDX-License-Identifier: MIT
// "Synchronous execution-flow wire configuration": the parameters code generation passes
// along an execution-flow wire, whether they are shown, and the wire's type.
#pragma once

#include "dialogs/wire_dialog.h"
#include "platform/translation.h"

namespace zuv {

class SyncWireDialog : public WireDialog {
 public:
  enum Id { kPassedParams = 311, kReturnParam, kDisplayParams };

  explicit SyncWireDialog(Editor& editor);

  std::string caption() const override {
    return ZUV_TRANSLATE_NOOP("zuv", "Synchronous execution-flow wire configuration");
  }
  void open() override;
  DialogOutcome ok() override;

 protected:
  void onClicked(int id) override;

 private:
  void showEditStates();
};

}  // namespace zuv
