// SPDX-License-Identifier: MIT
// What the two wire dialogs share: the "Wire type" radios and the type change, which the
// wire syntax rules must accept before it is stored.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"
#include "session/editor_dialog.h"

namespace zuv {

class WireDialog : public EditorDialog {
 public:
  enum TypeId { kExecution1Way = 301, kExecution2Way, kSignal1Way };

  // Edits editor.edit.dialogElement.
  explicit WireDialog(Editor& editor);

  void open() override;

 protected:
  void addTypeRadios(const char* section);
  // Stores the chosen type if the syntax rules accept it; false (the rules have said why)
  // when they refuse, the wire keeping its type.
  bool storeType();
  Record wire() const { return wire_; }

 private:
  Record wire_;
};

}  // namespace zuv
