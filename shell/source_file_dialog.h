// SPDX-License-Identifier: MIT
// "Generated source file": the prelude text and where it goes, the fASYNC flag
// declaration, the indentation and where public prototypes go.
#pragma once

#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class SourceFileDialog : public EditorDialog {
 public:
  // Control identifiers.
  static constexpr int kPrelude = 101, kPreludeInSource = 225, kPreludeInHeader = 226;
  static constexpr int kAsyncFlag = 112, kTab = 214, kSpaces = 215, kSpaceCount = 220;
  static constexpr int kPrototypesInSource = 223, kPrototypesInHeader = 224;
  // sourceFileOptions bits.

  explicit SourceFileDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Generated source file"); }
  void open() override;
  DialogOutcome ok() override;
};

}  // namespace zuv
