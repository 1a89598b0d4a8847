// SPDX-License-Identifier: MIT
// Base of the icon and data dialogs: the label, font size, fill and colour, label offsets
// and the read-only element facts they share, by the control identifiers of the data
// dialogs, with their opening and their storing on OK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "session/editor_dialog.h"

namespace zuv {

class PropertyDialog : public EditorDialog {
 public:
  enum SharedId {
    kLabel = 102,
    kFont1 = 210, kFont15, kFont2, kFont4,
    kColor = 220, kNoFill, kColorFill,
    kOffsetX = 240, kOffsetY,
    kFileNumber = 250,
    kElementNumber = 302,
    kOwner = 399,
  };

  // Edits editor.edit.dialogElement.
  explicit PropertyDialog(Editor& editor);

  void open() override;

 protected:
  void addLabel(std::string label, std::string section);
  void addFonts(std::string section);
  void addFill(size_t colorLimit, std::string section);
  void addOffsets(std::string section);
  // "File #:", "Element number:" and "Who owns me?", read-only, in a column of their own.
  void addFacts(std::string section, int column);
  DialogControl& addButton(int id, std::string label, std::string section);
  DialogControl& addList(int id, std::string label, std::vector<std::string> items, std::string section);

  // On OK: the font bits of status, the fill bit, the colour and the offsets.
  void storeFontFillColorOffsets(Record e) const;
  // The colour as the edit shows it: signed (icons) or unsigned (data) decimal.
  bool unsignedColor = false;

  Record element() const { return element_; }
  Record owner() const;

 private:
  Record element_;
};

// A list of an empty first entry, then the entries up to the first empty one.
template <typename Entry>
std::vector<std::string> listUpToEmpty(uint32_t count, Entry entry) {
  std::vector<std::string> items{""};
  for (uint32_t i = 0; i < count; ++i) {
    std::string_view e = entry(i);
    if (e.empty()) break;
    items.emplace_back(e);
  }
  return items;
}

}  // namespace zuv
