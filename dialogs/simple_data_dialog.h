// SPDX-License-Identifier: MIT
// "Data configuration: simple variable": a variable's data type, memory type, initial
// value, visibility and lifetime; as the child of a pointer or an array it only gives its
// parent's type and has no name or value of its own.
#pragma once

#include "dialogs/data_dialog.h"

namespace zuv {

class SimpleDataDialog : public DataDialog {
 public:
  enum Id { kDisplayInitialValue = 225, kInitialValue = 242, kDataType = 305 };

  // What owns the variable, set on opening.
  enum ChildOfData { kNotChildOfData, kChildOfPointer, kChildOfArray, kChildOfOtherData };

  explicit SimpleDataDialog(Editor& editor);
  void open() override;
  int childOfDataMode() const { return childOfDataMode_; }

 protected:
  void onClicked(int id) override;
  void storeOwnFields(Record e) override;

 private:
  int childOfDataMode_ = kNotChildOfData;
};

}  // namespace zuv
