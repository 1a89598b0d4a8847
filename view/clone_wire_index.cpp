// Wires grouped by their end elements.
#include "view/clone_wire_index.h"

#include <algorithm>

namespace zuv {

CloneWireIndex::CloneWireIndex(DiagramDatabase& db) {
  if (!db.hasValidLayout()) return;
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  db.forEachInUse([&](Record r) {
    if (!r.isWire()) return;
    const uint32_t owner = r.ownerLink(), target = r.targetLink();
    if (owner != 0) pairs.emplace_back(owner, r.link());
    if (target != 0 && target != owner) pairs.emplace_back(target, r.link());
  });
  std::stable_sort(pairs.begin(), pairs.end(), [](auto& a, auto& b) { return a.first < b.first; });
  wires_.reserve(pairs.size());
  for (size_t i = 0; i < pairs.size(); ++i) {
    if (i == 0 || pairs[i].first != pairs[i - 1].first) {
      keys_.push_back(pairs[i].first);
      starts_.push_back(uint32_t(i));
    }
    wires_.push_back(pairs[i].second);
  }
  starts_.push_back(uint32_t(wires_.size()));
}

std::span<const uint32_t> CloneWireIndex::wiresAt(uint32_t elementLink) const {
  auto it = std::lower_bound(keys_.begin(), keys_.end(), elementLink);
  if (it == keys_.end() || *it != elementLink) return {};
  const size_t k = size_t(it - keys_.begin());
  return std::span<const uint32_t>(wires_.data() + starts_[k], starts_[k + 1] - starts_[k]);
}

}  // namespace zuv
