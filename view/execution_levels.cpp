// The rules of execution-level propagation.
#include "view/execution_levels.h"

#include <cstdint>

#include "database/ring_inputs.h"
#include "view/clone_wire_index.h"

namespace zuv {

namespace {

// Walks from `from` to the element each step names until `target` is reached (true),
// a step names nothing, or an element repeats (false). Brent's cycle detection keeps the
// walk within a small multiple of the elements visited, without memory.
template <typename Step>
bool walkReaches(Record from, Record target, Step&& step) {
  Record node = from, saved = from;
  uint64_t power = 1, length = 0;
  for (;;) {
    if (node == target) return true;
    const Record next = step(node);
    if (!next) return false;
    node = next;
    if (node == saved) return false;
    if (++length == power) {
      saved = node;
      power <<= 1;
      length = 0;
    }
  }
}

// The node's first synchronous ring-1 input wire, found among the wires at the node.
Record firstRingOneInput(DiagramDatabase& db, const CloneWireIndex& wires, Record node) {
  RingOneInputs tally;
  for (uint32_t link : wires.wiresAt(node.link())) {
    if (Record w = db.resolveLink(link)) addRingOneInput(tally, w, node);
    if (tally.first) break;
  }
  return tally.first;
}

}  // namespace

bool isExecutionFlowWire(Record wire) {
  const uint16_t t = wire.elementType();
  return t == ET_SYNC_WIRE || t == ET_SYNC_WIRE_2WAY || t == ET_SYNC_WIRE_2WAY_B;
}

bool closesCallCycle(DiagramDatabase& db, const CloneWireIndex& wires, Record wire) {
  if (wire.elementType() != ET_SYNC_WIRE) return false;
  const Record start = db.resolveLink(wire.ownerLink()), end = db.resolveLink(wire.targetLink());
  if (!start || !end) return false;
  return walkReaches(start, end, [&](Record node) {
    const Record input = firstRingOneInput(db, wires, node);
    return input ? db.resolveLink(input.ownerLink()) : Record{};
  });
}

Record levelSourceOf(DiagramDatabase& db, const CloneWireIndex& wires, Record node) {
  if (!node) return {};
  for (uint32_t link : wires.wiresAt(node.link())) {
    const Record w = db.resolveLink(link);
    if (w && w.isInUse() && isExecutionFlowWire(w) && w.targetLink() == node.link() && w.ownerLink() != node.link() &&
        !w.cycleMark() && w.endRingNumber() == 1 && db.resolveLink(w.ownerLink()))
      return w;
  }
  return {};
}

bool levelFeedsBack(DiagramDatabase& db, const CloneWireIndex& wires, Record wire) {
  const Record start = db.resolveLink(wire.ownerLink()), end = db.resolveLink(wire.targetLink());
  if (!start || !end) return false;
  return walkReaches(start, end, [&](Record node) {
    const Record source = levelSourceOf(db, wires, node);
    return source ? db.resolveLink(source.ownerLink()) : Record{};
  });
}

}  // namespace zuv
