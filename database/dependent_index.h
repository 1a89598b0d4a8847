// The reverse of the ownerLink and targetLink links: for each record, the records in use
// that are owned by it or end on it, in index order. Built in one pass over the records so
// cascades over large diagrams take linear time instead of one walk per visited record.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

class DependentIndex {
 public:
  // Indexes the records in use at the time of the call; links that resolve to no record
  // and links of a record to itself are left out.
  explicit DependentIndex(DiagramDatabase& db);

  // Indices of the records whose ownerLink or targetLink names the record, ascending; a
  // record linked by both its links appears once.
  std::span<const uint32_t> dependentsOf(uint32_t index) const {
    if (index + 1 >= start_.size()) return {};
    return {dependents_.data() + start_[index], dependents_.data() + start_[index + 1]};
  }

 private:
  std::vector<uint32_t> start_;       // start_[i] .. start_[i + 1]: dependents of record i
  std::vector<uint32_t> dependents_;
};

}  // namespace zuv
