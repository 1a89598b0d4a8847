// SPDX-License-Identifier: MIT
// Wires by (node, ring) and by end position.
#include "editing/wire_index.h"

#include <algorithm>

namespace zuv {

WireIndex::WireIndex(DiagramDatabase& db) : db_(db) {
  Entries ends;
  db.forEachInUse([&](Record r) {
    if (!r.isWire()) return;
    const uint32_t i = r.index();
    const uint64_t start = ringKey(r.ownerLink(), r.ringNumber()), end = ringKey(r.targetLink(), r.endRingNumber());
    byRing_.emplace_back(start, i);
    // A wire whose two ends share node and ring gets one entry, so collectAt does not list it
    // twice.
    if (end != start) byRing_.emplace_back(end, i);
    ends.emplace_back(cellKey(cellOf(r.width()), cellOf(r.height())), i);
  });
  std::sort(byRing_.begin(), byRing_.end());
  std::sort(ends.begin(), ends.end());
  byEndCell_.insert(ends.begin(), ends.end());  // sorted input: linear
}

void WireIndex::collectAt(uint32_t nodeLink, uint8_t ring, std::vector<uint32_t>& out) const {
  const uint64_t key = ringKey(nodeLink, ring);
  // Index 0 is the lowest possible under a key, so the search lands on the key's first entry.
  for (auto it = std::lower_bound(byRing_.begin(), byRing_.end(), Entry(key, 0)); it != byRing_.end() && it->first == key; ++it)
    out.push_back(it->second);
}

void WireIndex::collectEndsNear(int32_t x, int32_t y, std::vector<uint32_t>& out) const {
  const size_t first = out.size();
  // Widened to 64 bits so that the 3 units cannot overflow; x = 6 spans 3 to 9, cells 0 and 1.
  for (int64_t cx = cellOf(int64_t(x) - 3); cx <= cellOf(int64_t(x) + 3); ++cx)
    for (int64_t cy = cellOf(int64_t(y) - 3); cy <= cellOf(int64_t(y) + 3); ++cy) {
      const uint64_t key = cellKey(cx, cy);
      for (auto it = byEndCell_.lower_bound(Entry(key, 0)); it != byEndCell_.end() && it->first == key; ++it)
        out.push_back(it->second);
    }
  // Each cell adds its own ascending run, so the runs are merged here; what the caller already had
  // in out stays untouched.
  std::sort(out.begin() + std::ptrdiff_t(first), out.end());
}

// The record must already hold the new end point, and oldX, oldY must be the indexed one, or erase
// leaves a stale entry.
void WireIndex::endPointMoved(Record wire, int32_t oldX, int32_t oldY) {
  const std::pair from(cellKey(cellOf(oldX), cellOf(oldY)), wire.index());
  const std::pair to(cellKey(cellOf(wire.width()), cellOf(wire.height())), wire.index());
  if (from == to) return;
  byEndCell_.erase(from);
  byEndCell_.insert(to);
}

}  // namespace zuv
