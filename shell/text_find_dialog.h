// SPDX-License-Identifier: MIT
// "Text find": finds, one element per "Find", the next element whose record holds the
// entered text as a whole word, case-sensitively, and brings it into view.
#pragma once

#include <string>
#include <string_view>

#include "database/diagram_database.h"
#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class TextFindDialog : public EditorDialog {
 public:
  static constexpr int kText = 204;
  static constexpr size_t kMaxText = 62;

  explicit TextFindDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Text find"); }
  std::string okLabel() const override { return "Find"; }
  std::string cancelLabel() const override { return "Done"; }
  void open() override;
  // "Find": searches on from the last match and always keeps the dialog open.
  DialogOutcome ok() override;
  // The diagram behind is repainted with the last match flashing.
  void moved() override;

  Record findMatch() const { return match_; }

  // Whether a record holds the text as a whole word anywhere in its text fields.
  static bool recordHoldsWord(const uint8_t* record, std::string_view word);

 private:
  std::string lastFindText_;
  Record match_;
};

}  // namespace zuv
