// SPDX-License-Identifier: MIT
// Menu shortcuts and mnemonics.
#include "shell/menu_keys.h"

#include <array>
#include <cctype>

#include "shell/command_ids.h"

namespace zuv {
namespace {

// Supplies the keyboard side of the menus through two independent lookups. A command's key text
// comes from a linear search of a constant table. Mnemonics are handed out in three rounds, in
// which candidates() proposes positions and one table of taken letters, shared by all rounds,
// makes later texts pick something else.
struct Shortcut {
  uint16_t command;
  std::string_view keys;
};

constexpr std::array kShortcuts = {
    Shortcut{IDM_OPEN, "Ctrl+O"},
    Shortcut{IDM_SAVE, "Ctrl+S"},
    Shortcut{IDM_UNDO, "Ctrl+Z"},
    Shortcut{IDM_REDO, "Ctrl+Shift+Z; Ctrl+Y"},
    Shortcut{IDM_SAVE_AS, "Ctrl+Shift+S"},
    Shortcut{IDM_PRINT, "Ctrl+P"},
    Shortcut{IDM_EXIT, "Ctrl+Q"},
    Shortcut{IDM_TEXT_FIND, "Ctrl+F"},
    Shortcut{IDM_ELEMENT_FIND, "Ctrl+G"},
    Shortcut{IDM_ZOOM_IN, "Ctrl++; Ctrl+="},
    Shortcut{IDM_ZOOM_OUT, "Ctrl+-"},
    Shortcut{IDM_NORMAL_SIZE, "Ctrl+0"},
    Shortcut{IDM_MANUAL, "F1"},
    Shortcut{IDM_COPY_ELEMENTS, "Ctrl+C"},
    Shortcut{IDM_PASTE_ELEMENTS, "Ctrl+V"},
    Shortcut{IDM_SELECT_ALL, "Ctrl+A"},
};

bool isMnemonicChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }
char folded(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

// Candidate positions of one round: 0 the first word's first letter, 1 other words' first
// letters, 2 any letter or digit.
std::vector<size_t> candidates(std::string_view text, int round) {
  std::vector<size_t> out;
  bool wordStart = true, firstWord = true;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (!isMnemonicChar(c)) {
      // Only a space begins a new word, so the "f" in "Text-file icon" is not a word start.
      if (c == ' ') wordStart = true;
      continue;
    }
    const bool starts = wordStart;
    // For "Save as...", round 0 yields 0, round 1 yields 5, and round 2 yields 0, 1, 2, 3, 5 and
    // 6.
    if (round == 2 || (starts && (round == 0) == firstWord)) out.push_back(i);
    if (starts) firstWord = false;
    wordStart = false;
  }
  return out;
}

}  // namespace

std::string_view standardShortcut(uint16_t command) {
  for (const Shortcut& s : kShortcuts)
    if (s.command == command) return s.keys;
  return {};
}

std::vector<size_t> mnemonicPositions(const std::vector<std::string_view>& texts, const std::vector<bool>& disabled) {
  std::vector<size_t> chosen(texts.size(), kNoMnemonic);
  std::array<bool, 256> used{};
  for (int round = 0; round < 3; ++round)
    for (bool grayed : {false, true})
      for (size_t i = 0; i < texts.size(); ++i) {
        // Texts beyond the end of a shorter disabled list count as enabled.
        const bool isGrayed = i < disabled.size() && disabled[i];
        if (chosen[i] != kNoMnemonic || isGrayed != grayed) continue;
        for (size_t at : candidates(texts[i], round)) {
          // Folding the case first makes "S" and "s" compete for one slot; the unsigned index
          // stays within the 256 entries.
          const unsigned char key = static_cast<unsigned char>(folded(texts[i][at]));
          if (used[key]) continue;
          used[key] = true;
          chosen[i] = at;
          break;
        }
      }
  return chosen;
}

}  // namespace zuv
