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
  // Wire links grouped by element: keys_[k]'s wires are wires_[starts_[k] .. starts_[k+1]).
  std::vector<uint32_t> wires_;
  std::vector<uint32_t> keys_;
  std::vector<uint32_t> starts_;
};

}  // namespace zuv
