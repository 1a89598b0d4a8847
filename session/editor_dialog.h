// SPDX-License-Identifier: MIT
// Base of the dialogs that work on the editor session: the repaint behind a moving dialog
// and the helpers that build controls and read them back within their limits.
#pragma once

#include <string>
#include <string_view>

#include "platform/dialog_model.h"
#include "session/repaint.h"

namespace zuv {

struct Editor;

// Id of static texts that carry no control identifier of their own.
inline constexpr int kStaticId = -1;

class EditorDialog : public DialogModel {
 public:
  explicit EditorDialog(Editor& editor);

  // The diagram behind a moving dialog is repainted at once, without erase.
  void moved() override;

  // A text field's whole buffer of NULs: storing it through the field's setter clears the
  // field, bytes after the old text included.
  static std::string zeros(size_t fieldSize) { return std::string(fieldSize, '\0'); }
  // Sets or clears the bits of mask in a flag byte.
  static uint8_t withBits(uint8_t byte, uint8_t mask, bool set) {
    return static_cast<uint8_t>(set ? byte | mask : byte & ~mask);
  }

 protected:
  Editor& editor() { return editor_; }

  DialogControl& addEdit(int id, std::string label, size_t limit, std::string section = {});
  DialogControl& addStatic(std::string text, std::string section = {}, int id = kStaticId);
  DialogControl& addCheckBox(int id, std::string label, std::string section = {});
  DialogControl& addRadio(int id, std::string label, int group, std::string section = {});

  // Shows a stored text in an edit. The edit's limit applies to typing only, so a longer
  // stored text is shown whole, as it is.
  void show(int id, std::string_view text);
  // An edit's text as OK stores it: at most the edit's limit characters.
  std::string_view entered(int id) const;

 private:
  Editor& editor_;
};

}  // namespace zuv
