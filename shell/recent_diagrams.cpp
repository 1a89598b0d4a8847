// SPDX-License-Identifier: MIT
// The recent-diagrams list.
#include "shell/recent_diagrams.h"

#include <algorithm>

namespace zuv {

// Keeps a short newest-first list of paths; add() removes an existing entry before inserting it in
// front, and the constructor adds a stored list from its end so that its order survives.
RecentDiagrams::RecentDiagrams(const std::vector<std::string>& paths) {
  for (auto it = paths.rbegin(); it != paths.rend(); ++it)
    if (!it->empty()) add(*it);
}

void RecentDiagrams::add(const std::string& path) {
  if (path.empty()) return;
  remove(path);
  paths_.insert(paths_.begin(), path);
  if (paths_.size() > kMaxEntries) paths_.resize(kMaxEntries);
}

bool RecentDiagrams::remove(const std::string& path) {
  auto it = std::find(paths_.begin(), paths_.end(), path);
  if (it == paths_.end()) return false;
  paths_.erase(it);
  return true;
}

}  // namespace zuv
