// SPDX-License-Identifier: MIT
// "Element# find": brings the element with a given record index into view.
#pragma once

#include "database/diagram_database.h"
#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class ElementFindDialog : public EditorDialog {
 public:
  static constexpr int kNumber = 204;

  explicit ElementFindDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Element# find"); }
  void open() override;
  // Accepts the index of an element in use (the view returns to normal size), or refuses.
  DialogOutcome ok() override;
  // Only the configuration dialogs and "Text find" repaint the diagram behind them.
  void moved() override {}

  // The element chosen by OK; none after Cancel or a refusal.
  Record foundElement() const { return found_; }

 private:
  Record found_;
};

// Whether record i is an element a search may stop at: in use, and not of the invalid type.
bool isFindableElement(DiagramDatabase& db, uint32_t index);

}  // namespace zuv
