// The synchronous ring-1 input wires of a node.
#include "view/ring_one_inputs.h"

#include "view/clone_wire_index.h"

namespace zuv {

// One predicate decides which wires count, and two searches feed it candidates: one walks all
// records, the other takes only the links an index lists for the node. Both tally through the same
// helper, so they agree as long as the index covers the node's wires in record order.
bool isRingOneInput(Record wire, uint32_t nodeLink) {
  if (!wire.isInUse() || wire.targetLink() != nodeLink || wire.endRingNumber() != 1 || wire.interThread()) return false;
  switch (wire.elementType()) {
    case ET_SYNC_WIRE: return !wire.cycleMark();
    case ET_SYNC_WIRE_2WAY:
    case ET_SYNC_WIRE_2WAY_B: return true;
    default: return false;
  }
}

namespace {

void count(RingOneInputs& out, Record wire, uint32_t nodeLink) {
  if (!isRingOneInput(wire, nodeLink)) return;
  // The old count is tested, so first keeps the earliest match and later ones only raise the
  // count.
  if (out.count++ == 0) out.first = wire;
}

}  // namespace

RingOneInputs countRingOneInputs(DiagramDatabase& db, Record node) {
  RingOneInputs out;
  if (!node || !db.hasValidLayout()) return out;
  const uint32_t n = db.recordCount();
  for (uint32_t i = 0; i < n; ++i) count(out, db.recordAt(i), node.link());
  return out;
}

RingOneInputs countRingOneInputs(DiagramDatabase& db, const CloneWireIndex& wires, Record node) {
  RingOneInputs out;
  if (!node) return out;
  for (uint32_t link : wires.wiresAt(node.link()))
    if (Record w = db.resolveLink(link)) count(out, w, node.link());
  return out;
}

}  // namespace zuv
