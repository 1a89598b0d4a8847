// SPDX-License-Identifier: MIT
// The lines of a multi-line text as surfaces draw them: broken only at line breaks
// (LF, or CR LF), with no wrapping.
#pragma once

#include <string_view>

namespace zuv {

// Calls f with each line, without its line break.
template <typename F>
void forEachTextLine(std::string_view text, F&& f) {
  size_t start = 0;
  for (;;) {
    const size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    f(line);
    if (nl == std::string_view::npos) return;
    start = nl + 1;
  }
}

}  // namespace zuv
