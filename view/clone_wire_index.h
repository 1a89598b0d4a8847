// SPDX-License-Identifier: MIT
// The wires of a diagram grouped by the element at either end, built in one walk, so the
// clone markers of every clone can be drawn without scanning the whole diagram per clone.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

class CloneWireIndex {
 public:
  // Walks the records in index order: every wire in use is listed under its start element
  // (ownerLink) and, when that differs, under its end element (targetLink).
  explicit CloneWireIndex(DiagramDatabase& db);

  // The wires whose start or end names the element, in record order.
  std::span<const uint32_t> wiresAt(uint32_t elementLink) const;

 private:
  // The record index a link names, or records_ when it is not the start of a record.
  uint32_t indexOf(uint32_t link) const;

  uint32_t records_ = 0;
  // Wire links grouped by record: record i's wires are wires_[starts_[i] .. starts_[i+1]).
  std::vector<uint32_t> wires_;
  std::vector<uint32_t> starts_;
  // Ends naming no record start (damaged files): sorted ends and their wires.
  std::vector<uint32_t> strayEnds_, strayWires_;
};

}  // namespace zuv
