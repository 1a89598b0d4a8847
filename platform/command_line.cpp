// SPDX-License-Identifier: MIT
// The shell-like splitter of command settings.
#include "platform/command_line.h"

namespace zuv {

// Scans the text once, joining bare and quoted pieces into one word until an unquoted blank ends
// it, so a'b c'd gives the single word ab cd.
std::optional<std::vector<std::string>> splitCommandLine(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t') {
      if (inWord) words.push_back(std::move(word));
      // A moved-from string has no guaranteed contents, so it is emptied before the next word.
      word.clear();
      inWord = false;
      continue;
    }
    // Set before the quotes are examined, so '' still yields an empty word while a run of blanks
    // yields none.
    inWord = true;
    if (c == '\'') {
      const size_t close = text.find('\'', i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      word.append(text.substr(i + 1, close - i - 1));
      i = close;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i >= text.size()) return std::nullopt;
        char d = text[i];
        if (d == '"') break;
        if (d == '\\' && i + 1 < text.size()) {
          const char n = text[i + 1];
          // Before other characters the backslash stays, so "a\n" keeps all three.
          if (n == '"' || n == '\\' || n == '$' || n == '`') d = text[++i];
        }
        word += d;
      }
    } else if (c == '\\') {
      if (i + 1 >= text.size()) return std::nullopt;
      word += text[++i];
    } else {
      word += c;
    }
  }
  if (inWord) words.push_back(std::move(word));
  return words;
}

}  // namespace zuv
