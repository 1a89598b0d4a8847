// SPDX-License-Identifier: MIT
// Counting of synchronous ring-1 input wires with the wired-OR rule.
#include "database/ring_inputs.h"

#include <cstdlib>

namespace zuv {

namespace {

bool isSynchronousRingOneInput(Record wire, Record node) {
  if (!wire.isInUse() || wire.targetLink() != node.link()) return false;
  const uint16_t type = wire.elementType();
  const bool synchronous =
      (type == ET_SYNC_WIRE && !wire.cycleMark()) || type == ET_SYNC_WIRE_2WAY || type == ET_SYNC_WIRE_2WAY_B;
  return synchronous && wire.endRingNumber() == 1 && !wire.interThread();
}

}  // namespace

void addRingOneInput(RingOneInputs& tally, Record wire, Record node) {
  if (!isSynchronousRingOneInput(wire, node)) return;
  if (!tally.first) {
    tally.first = wire;
    tally.count = 1;
    return;
  }
  if (wire.ownerLink() == wire.targetLink()) return;
  // End points are i32; compare in 64 bits so extreme coordinates cannot overflow.
  const int64_t dx = int64_t(wire.width()) - tally.first.width();
  const int64_t dy = int64_t(wire.height()) - tally.first.height();
  if (std::llabs(dx) < 5 && std::llabs(dy) < 5) return;
  ++tally.count;
}

RingOneInputs countRingOneInputs(DiagramDatabase& db, Record node) {
  RingOneInputs tally;
  if (!node || !db.hasValidLayout()) return tally;
  const uint32_t n = db.recordCount();
  for (uint32_t i = 0; i < n; ++i) addRingOneInput(tally, db.recordAt(i), node);
  return tally;
}

}  // namespace zuv
