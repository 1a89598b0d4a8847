// SPDX-License-Identifier: MIT
// Wires grouped by their end elements.
#include "view/clone_wire_index.h"

#include <algorithm>
#include <utility>

namespace zuv {

// Files wire links in flat arrays filled once by the constructor, so wiresAt only cuts out a
// slice. Ends that convert to a record index go through a table of starts; others are searched by
// link in a sorted list. Returned spans point into the index's own vectors and must not outlive
// it.
uint32_t CloneWireIndex::indexOf(uint32_t link) const {
  if (link < kHeaderSize) return records_;
  const uint32_t offset = link - kHeaderSize;
  if (offset % kRecordSize != 0) return records_;
  return std::min(offset / kRecordSize, records_);
}

CloneWireIndex::CloneWireIndex(DiagramDatabase& db) {
  if (!db.hasValidLayout()) return;
  records_ = db.recordCount();
  // (record index, wire) in record order, then placed by a counting sort, which keeps
  // that order under each record.
  std::vector<std::pair<uint32_t, uint32_t>> pairs, strays;
  auto add = [&](uint32_t end, uint32_t wire) {
    const uint32_t i = indexOf(end);
    if (i < records_)
      pairs.emplace_back(i, wire);
    else
      strays.emplace_back(end, wire);
  };
  for (uint32_t i = 0; i < records_; ++i) {
    // The first 36 bytes of each record are read: ask for those a few records on early.
    if (i + 8 < records_) {
      const uint8_t* ahead = db.recordAt(i + 8).data();
      __builtin_prefetch(ahead);
      __builtin_prefetch(ahead + 35);
    }
    Record r = db.recordAt(i);
    if (!r.isInUse() || !r.isWire()) continue;
    const uint32_t owner = r.ownerLink(), target = r.targetLink();
    if (owner != 0) add(owner, r.link());
    if (target != 0 && target != owner) add(target, r.link());
  }
  starts_.assign(size_t(records_) + 1, 0);
  for (const auto& p : pairs) ++starts_[p.first + 1];
  for (size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
  wires_.resize(pairs.size());
  std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
  for (const auto& p : pairs) wires_[next[p.first]++] = p.second;
  std::stable_sort(strays.begin(), strays.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (const auto& [end, wire] : strays) {
    strayEnds_.push_back(end);
    strayWires_.push_back(wire);
  }
}

std::span<const uint32_t> CloneWireIndex::wiresAt(uint32_t elementLink) const {
  const uint32_t i = indexOf(elementLink);
  if (i < records_) return std::span<const uint32_t>(wires_.data() + starts_[i], starts_[i + 1] - starts_[i]);
  const auto [from, to] = std::equal_range(strayEnds_.begin(), strayEnds_.end(), elementLink);
  return std::span<const uint32_t>(strayWires_.data() + (from - strayEnds_.begin()), size_t(to - from));
}

}  // namespace zuv
