// SPDX-License-Identifier: MIT
// Per-run lookup tables of the generator: for every record, the in-use records that name
// it as owner and those that name it as target, both in record order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "database/diagram_database.h"

namespace zuv::codegen {

class DiagramIndex {
 public:
  // One pass over the records; the generator never adds, frees or relinks records, so the
  // tables stay right for the whole run.
  explicit DiagramIndex(DiagramDatabase& db);

  // Indices of the in-use records whose ownerLink (for wires: the start element) is `index`.
  std::span<const uint32_t> ownedBy(uint32_t index) const { return slice(ownedStart_, owned_, index); }
  // Indices of the in-use records whose targetLink is `index`.
  std::span<const uint32_t> targeting(uint32_t index) const { return slice(targetStart_, targeting_, index); }

  uint32_t recordCount() const { return count_; }

 private:
  static std::span<const uint32_t> slice(const std::vector<uint32_t>& start, const std::vector<uint32_t>& items,
                                         uint32_t index) {
    if (index + 1 >= start.size()) return {};
    return std::span<const uint32_t>(items.data() + start[index], start[index + 1] - start[index]);
  }

  uint32_t count_ = 0;
  std::vector<uint32_t> ownedStart_, owned_;
  std::vector<uint32_t> targetStart_, targeting_;
};

}  // namespace zuv::codegen
