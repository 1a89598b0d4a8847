// The synchronous ring-1 input wires of a node: the wires by which execution enters it.
// The call-cycle test of the wire renderer and the generator's thread collection share
// this search.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

class CloneWireIndex;

struct RingOneInputs {
  uint32_t count = 0;
  Record first;  // the first in record order, or none
};

// A wire in use ending on ring 1 of the node: a 1-way execution-flow wire without the
// call-cycle mark, or a 2-way one, and not inter-task.
bool isRingOneInput(Record wire, uint32_t nodeLink);

// Every record in record order.
RingOneInputs countRingOneInputs(DiagramDatabase& db, Record node);
// The same answer from a wire index of the diagram.
RingOneInputs countRingOneInputs(DiagramDatabase& db, const CloneWireIndex& wires, Record node);

}  // namespace zuv
