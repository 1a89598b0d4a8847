// SPDX-License-Identifier: MIT
// The synchronous ring-1 inputs of a node, shared by thread collection, the function
// header check and the wire renderer.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct RingOneInputs {
  int count = 0;
  Record first;  // the first counted wire, none when count is 0
};

// Counts the in-use wires that end on ring 1 of `node`: 1-way execution-flow wires without
// the cycle mark and 2-way ones, not inter-thread. After the first, a wire is not counted
// when it starts at the node itself or ends within 5 units (both axes) of the first one's end
// point: those are "wired-OR" at one terminal. Scans every record in record order.
RingOneInputs countRingOneInputs(DiagramDatabase& db, Record node);

// The counting rule for one wire, for callers that hold their own list of the wires ending
// at `node` (in record order): adds `wire` to `tally` when it counts.
void addRingOneInput(RingOneInputs& tally, Record wire, Record node);

}  // namespace zuv
