// SPDX-License-Identifier: MIT
// The "Recent diagrams" list: the last diagrams opened or saved, newest first, each once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zuv {

class RecentDiagrams {
 public:
  static constexpr size_t kMaxEntries = 8;

  RecentDiagrams() = default;
  // A stored list: empty and repeated names are dropped, and anything past the eighth.
  explicit RecentDiagrams(const std::vector<std::string>& paths);

  // Puts the diagram first, moving it up if it is already listed.
  void add(const std::string& path);
  // False when it was not listed.
  bool remove(const std::string& path);
  const std::vector<std::string>& paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace zuv
