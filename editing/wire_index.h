// SPDX-License-Identifier: MIT
// The wires of a diagram indexed by the (node, ring) of each end and by end position, so that
// checking every wire of a large diagram looks only at the wires each check can meet.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

class WireIndex {
 public:
  // Indexes every wire in use. The index follows end-point moves reported to it; any other
  // change to the wires (a new, freed or relinked wire) needs a new index.
  explicit WireIndex(DiagramDatabase& db);

  DiagramDatabase& database() const { return db_; }

  // Record indices, ascending, of the wires that start or end at (node, ring).
  void collectAt(uint32_t nodeLink, uint8_t ring, std::vector<uint32_t>& out) const;
  // Record indices, ascending, of the wires whose end point may lie within 3 units of (x, y)
  // (a superset: the caller tests the distance).
  void collectEndsNear(int32_t x, int32_t y, std::vector<uint32_t>& out) const;
  // The wire's end point moved from (oldX, oldY) to where it now is.
  void endPointMoved(Record wire, int32_t oldX, int32_t oldY);

 private:
  static uint64_t ringKey(uint32_t nodeLink, uint8_t ring) { return (uint64_t(nodeLink) << 8) | ring; }
  // 8-unit cells, floored: the 7-unit window around a point meets at most two per axis.
  static int64_t cellOf(int64_t v) { return v >> 3; }
  static uint64_t cellKey(int64_t cx, int64_t cy) { return (uint64_t(cx) << 32) ^ uint32_t(cy); }

  // (key, record index) pairs ordered by key, then index: a lookup is a binary search. The
  // rings never change under the index, so theirs is a sorted vector; end points move as the
  // checks snap them, so theirs is a tree, where a move costs O(log N) however crowded.
  using Entry = std::pair<uint64_t, uint32_t>;
  using Entries = std::vector<Entry>;

  DiagramDatabase& db_;
  Entries byRing_;
  std::set<Entry> byEndCell_;
};

}  // namespace zuv
