// SPDX-License-Identifier: MIT
// Builds the owner and target tables in two passes (count, then fill), so that each list
// comes out in record order.
#include "codegen/diagram_index.h"

namespace zuv::codegen {

namespace {

// Marks a link that resolves to no record; valid indices stay below count_, so they cannot collide
// with it.
constexpr uint32_t kNone = UINT32_MAX;

uint32_t indexOfLink(DiagramDatabase& db, uint32_t link) {
  Record r = db.resolveLink(link);
  return r ? r.index() : kNone;
}

}  // namespace

DiagramIndex::DiagramIndex(DiagramDatabase& db) {
  // Without a valid layout the count is 0, so both tables stay empty.
  count_ = db.hasValidLayout() ? db.recordCount() : 0;
  std::vector<uint32_t> ownerOf(count_, kNone), targetOf(count_, kNone);
  ownedStart_.assign(count_ + 1, 0);
  targetStart_.assign(count_ + 1, 0);
  for (uint32_t i = 0; i < count_; ++i) {
    Record r = db.recordAt(i);
    if (!r.isInUse()) continue;
    ownerOf[i] = indexOfLink(db, r.ownerLink());
    targetOf[i] = indexOfLink(db, r.targetLink());
    // The count goes one slot up, so that the running sum below leaves at slot i the number of
    // entries before record i: counts 2, 0, 1 become starts 0, 2, 2, 3.
    if (ownerOf[i] != kNone) ++ownedStart_[ownerOf[i] + 1];
    if (targetOf[i] != kNone) ++targetStart_[targetOf[i] + 1];
  }
  for (uint32_t i = 0; i < count_; ++i) {
    ownedStart_[i + 1] += ownedStart_[i];
    targetStart_[i + 1] += targetStart_[i];
  }
  owned_.resize(ownedStart_[count_]);
  targeting_.resize(targetStart_[count_]);
  // Copies serve as write positions, because slice still needs the untouched starts. The last
  // start is left out: it is the total and begins no list.
  std::vector<uint32_t> ownedFill(ownedStart_.begin(), ownedStart_.end() - 1);
  std::vector<uint32_t> targetFill(targetStart_.begin(), targetStart_.end() - 1);
  for (uint32_t i = 0; i < count_; ++i) {
    if (ownerOf[i] != kNone) owned_[ownedFill[ownerOf[i]]++] = i;
    if (targetOf[i] != kNone) targeting_[targetFill[targetOf[i]]++] = i;
  }
}

}  // namespace zuv::codegen
