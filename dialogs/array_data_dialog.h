// SPDX-License-Identifier: MIT
// "Data configuration: array": an array's element type, memory type, number of elements,
// initializer, visibility and lifetime.
#pragma once

#include "dialogs/data_dialog.h"

namespace zuv {

class ArrayDataDialog : public DataDialog {
 public:
  enum Id { kElementCount = 224, kInitializer = 227, kDataType = 305 };

  explicit ArrayDataDialog(Editor& editor);
  void open() override;

 protected:
  void storeOwnFields(Record e) override;
};

}  // namespace zuv
