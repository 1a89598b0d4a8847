// SPDX-License-Identifier: MIT
// "Text-file icon configuration": the text file the icon opens and, for an icon attached to
// a node, what code generation inserts for it: an #include of the file, the file's contents
// or a text of its own.
#pragma once

#include "dialogs/icon_dialog.h"
#include "platform/translation.h"

namespace zuv {

class TextFileIconDialog : public IconDialog {
 public:
  enum Id { kInclude = 511, kContents, kThisText, kText };

  explicit TextFileIconDialog(Editor& editor);
  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Text-file icon configuration"); }
  void open() override;

 protected:
  void onClicked(int id) override;
  void storeOwnFields(Record icon) override;
};

}  // namespace zuv
