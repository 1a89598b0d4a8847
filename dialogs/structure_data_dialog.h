// SPDX-License-Identifier: MIT
// "Data configuration: structure": a structure's type, memory type, initializer,
// visibility and lifetime; without a type it is a template whose members are attached.
#pragma once

#include "dialogs/data_dialog.h"

namespace zuv {

class StructureDataDialog : public DataDialog {
 public:
  enum Id { kStructureType = 224, kInitializer = 227 };

  explicit StructureDataDialog(Editor& editor);
  void open() override;

 protected:
  void storeOwnFields(Record e) override;
};

}  // namespace zuv
