// Wires by (node, ring) and by end position.
#include "editing/wire_index.h"

#include <algorithm>

namespace zuv {

// One pass over the wires fills two lists of (key, record index) pairs, which are then sorted so
// that lookups can use binary search. The keys are copies of what the wires held at that moment,
// so a moved end must be reported through endPointMoved before the next search by position.
WireIndex::WireIndex(DiagramDatabase& db) : db_(db) {
  db.forEachInUse([&](Record r) {
    if (!r.isWire()) return;
    const uint32_t i = r.index();
    const uint64_t start = ringKey(r.ownerLink(), r.ringNumber()), end = ringKey(r.targetLink(), r.endRingNumber());
    byRing_.emplace_back(start, i);
    // A wire with both ends on one ring is filed once, so a lookup does not return it twice.
    if (end != start) byRing_.emplace_back(end, i);
    byEndCell_.emplace_back(cellKey(cellOf(r.width()), cellOf(r.height())), i);
  });
  std::sort(byRing_.begin(), byRing_.end());
  std::sort(byEndCell_.begin(), byEndCell_.end());
}

void WireIndex::collect(const Entries& entries, uint64_t key, std::vector<uint32_t>& out) {
  // Index 0 sorts lowest within a key, so the search lands on the key's first entry.
  auto it = std::lower_bound(entries.begin(), entries.end(), std::pair(key, uint32_t(0)));
  for (; it != entries.end() && it->first == key; ++it) out.push_back(it->second);
}

void WireIndex::collectAt(uint32_t nodeLink, uint8_t ring, std::vector<uint32_t>& out) const {
  collect(byRing_, ringKey(nodeLink, ring), out);
}

void WireIndex::collectEndsNear(int32_t x, int32_t y, std::vector<uint32_t>& out) const {
  const size_t first = out.size();
  // For x = 10 the window 7 to 13 touches cells 0 and 1.
  for (int64_t cx = cellOf(int64_t(x) - 3); cx <= cellOf(int64_t(x) + 3); ++cx)
    for (int64_t cy = cellOf(int64_t(y) - 3); cy <= cellOf(int64_t(y) + 3); ++cy) collect(byEndCell_, cellKey(cx, cy), out);
  // Each cell's run is ascending but the joined runs are not; what the caller already had in out
  // stays put.
  std::sort(out.begin() + std::ptrdiff_t(first), out.end());
}

void WireIndex::endPointMoved(Record wire, int32_t oldX, int32_t oldY) {
  const std::pair from(cellKey(cellOf(oldX), cellOf(oldY)), wire.index());
  const std::pair to(cellKey(cellOf(wire.width()), cellOf(wire.height())), wire.index());
  if (from == to) return;
  // Erasing and inserting at the sorted place keeps the list searchable without a new sort.
  auto it = std::lower_bound(byEndCell_.begin(), byEndCell_.end(), from);
  if (it != byEndCell_.end() && *it == from) byEndCell_.erase(it);
  byEndCell_.insert(std::lower_bound(byEndCell_.begin(), byEndCell_.end(), to), to);
}

}  // namespace zuv
