// SPDX-License-Identifier: MIT
// One pass to collect the links, one to lay the reverse lists out contiguously.
#include "database/dependent_index.h"

namespace zuv {

DependentIndex::DependentIndex(DiagramDatabase& db) {
  if (!db.hasValidLayout()) return;
  const uint32_t n = db.recordCount();
  // Up to two (dependent, target) edges per record, kept in dependent order.
  constexpr uint32_t kNone = UINT32_MAX;
  std::vector<uint32_t> owner(n, kNone), target(n, kNone);
  start_.assign(n + 1, 0);
  for (uint32_t i = 0; i < n; ++i) {
    Record r = db.recordAt(i);
    if (!r.isInUse()) continue;
    Record o = db.resolveLink(r.ownerLink());
    Record t = db.resolveLink(r.targetLink());
    if (o && o.index() != i) owner[i] = o.index();
    if (t && t.index() != i && !(o && t == o)) target[i] = t.index();
    if (owner[i] != kNone) ++start_[owner[i] + 1];
    if (target[i] != kNone) ++start_[target[i] + 1];
  }
  for (uint32_t i = 0; i < n; ++i) start_[i + 1] += start_[i];
  dependents_.resize(start_[n]);
  std::vector<uint32_t> fill(start_.begin(), start_.end() - 1);
  // Dependents are appended in ascending index order, so every list comes out sorted.
  for (uint32_t i = 0; i < n; ++i) {
    if (owner[i] != kNone) dependents_[fill[owner[i]]++] = i;
    if (target[i] != kNone) dependents_[fill[target[i]]++] = i;
  }
}

}  // namespace zuv
