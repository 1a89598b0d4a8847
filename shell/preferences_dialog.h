// SPDX-License-Identifier: MIT
// "TALVEX preferences": arrow-key scrolling, display options, the default layout of new
// nodes and the two emergency fixes, all bits of scrollPrefs and displayPrefs.
#pragma once

#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class PreferencesDialog : public EditorDialog {
 public:
  // Control identifiers.
  static constexpr int kIncremental = 215, kJumpWindow = 216;
  static constexpr int kColorRings = 226, kWhiteSpace = 227;
  static constexpr int kConcentric = 230, kGrowUp = 231, kGrowDown = 232;
  static constexpr int kNoMouseScroll = 224, kNoIntelligentRedraw = 225;

  explicit PreferencesDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "TALVEX preferences"); }
  void open() override;
  DialogOutcome ok() override;
};

}  // namespace zuv
