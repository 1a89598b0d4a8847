// Wires by (node, ring) and by end position.
#include "editing/wire_index.h"

#include <algorithm>

namespace zuv {

WireIndex::WireIndex(DiagramDatabase& db) : db_(db) {
  db.forEachInUse([&](Record r) {
    if (!r.isWire()) return;
    const uint32_t i = r.index();
    std::vector<uint32_t>& starts = byRing_[ringKey(r.ownerLink(), r.ringNumber())];
    starts.push_back(i);
    std::vector<uint32_t>& ends = byRing_[ringKey(r.targetLink(), r.endRingNumber())];
    if (ends.empty() || ends.back() != i) ends.push_back(i);
    byEndCell_[cellKey(cellOf(r.width()), cellOf(r.height()))].push_back(i);
  });
}

void WireIndex::collectAt(uint32_t nodeLink, uint8_t ring, std::vector<uint32_t>& out) const {
  auto it = byRing_.find(ringKey(nodeLink, ring));
  if (it != byRing_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
}

void WireIndex::collectEndsNear(int32_t x, int32_t y, std::vector<uint32_t>& out) const {
  const size_t first = out.size();
  for (int64_t cx = cellOf(int64_t(x) - 3); cx <= cellOf(int64_t(x) + 3); ++cx)
    for (int64_t cy = cellOf(int64_t(y) - 3); cy <= cellOf(int64_t(y) + 3); ++cy) {
      auto it = byEndCell_.find(cellKey(cx, cy));
      if (it != byEndCell_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
  std::sort(out.begin() + std::ptrdiff_t(first), out.end());
}

void WireIndex::endPointMoved(Record wire, int32_t oldX, int32_t oldY) {
  const uint64_t from = cellKey(cellOf(oldX), cellOf(oldY));
  const uint64_t to = cellKey(cellOf(wire.width()), cellOf(wire.height()));
  if (from == to) return;
  std::vector<uint32_t>& cell = byEndCell_[from];
  cell.erase(std::remove(cell.begin(), cell.end(), wire.index()), cell.end());
  byEndCell_[to].push_back(wire.index());
}

}  // namespace zuv
