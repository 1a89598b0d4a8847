// SPDX-License-Identifier: MIT
// "Data configuration: hardware interface": a hardware interface's data type, memory type,
// access (variable or interrupt), description, visibility and force options.
#pragma once

#include "dialogs/data_dialog.h"

namespace zuv {

class HardwareDialog : public DataDialog {
 public:
  enum Id { kVariable = 216, kInterrupt = 217, kDescription = 224, kDataType = 305 };

  explicit HardwareDialog(Editor& editor);
  void open() override;

 protected:
  void storeOwnFields(Record e) override;
};

}  // namespace zuv
