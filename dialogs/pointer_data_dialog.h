// SPDX-License-Identifier: MIT
// "Data configuration: pointer": a pointer's memory type, visibility and lifetime; the type
// it points to is the data element attached to it.
#pragma once

#include "dialogs/data_dialog.h"

namespace zuv {

class PointerDataDialog : public DataDialog {
 public:
  enum Id { kAttachNote = 203 };

  explicit PointerDataDialog(Editor& editor);
  void open() override;
};

}  // namespace zuv
