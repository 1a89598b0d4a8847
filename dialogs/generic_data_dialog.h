// SPDX-License-Identifier: MIT
// "Data configuration: generic": a declaration text composed as it is, where it is
// composed, and what the diagram shows of it.
#pragma once

#include "dialogs/data_dialog.h"

namespace zuv {

class GenericDataDialog : public DataDialog {
 public:
  enum Id {
    kDisplayLabel = 109,
    kDisplayDeclaration = 226,
    kDisplayNeither = 229,
    kDeclaration = 227,
    kBeforeAllFunctions = 233,
    kBeforeFunction = 234,
    kInsideFunction = 235,
  };

  explicit GenericDataDialog(Editor& editor);
  void open() override;

 protected:
  void storeOwnFields(Record e) override;
};

}  // namespace zuv
