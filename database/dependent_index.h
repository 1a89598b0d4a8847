// SPDX-License-Identifier: MIT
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

  enum class Visit { Descend, Skip, Stop };

  // Visits the dependents of `root`, and theirs, depth first in index order, as a recursion
  // would, with an explicit stack so a deep chain cannot overflow. visit(index) says whether
  // to go on into that record's dependents, skip them, or end the walk. The caller keeps a
  // record from being descended into twice (by freeing or marking it).
  template <typename VisitFn>
  void walkDepthFirst(uint32_t root, VisitFn&& visit) const {
    struct Frame {
      uint32_t record;
      uint32_t next;
    };
    std::vector<Frame> stack{{root, 0}};
    while (!stack.empty()) {
      Frame& top = stack.back();
      std::span<const uint32_t> dependents = dependentsOf(top.record);
      if (top.next == dependents.size()) {
        stack.pop_back();
        continue;
      }
      const uint32_t dependent = dependents[top.next++];
      switch (visit(dependent)) {
        case Visit::Descend: stack.push_back({dependent, 0}); break;
        case Visit::Skip: break;
        case Visit::Stop: return;
      }
    }
  }

 private:
  std::vector<uint32_t> start_;       // start_[i] .. start_[i + 1]: dependents of record i
  std::vector<uint32_t> dependents_;
};

}  // namespace zuv
