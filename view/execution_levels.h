// Execution levels along execution-flow wires: the call-cycle test, which wire hands its
// level on to the node it ends on, and the test that keeps the handing-on finite.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

class CloneWireIndex;

// Types 10, 11 and 12, the wires that carry execution levels.
bool isExecutionFlowWire(Record wire);

// A 1-way execution-flow wire closes a call cycle when the walk up from its start node,
// each step through the node's first synchronous ring-1 input wire to that wire's start,
// reaches its end node. The walk answers no at a node without such an input and when a
// node repeats (a cycle above the start that does not hold the end node). Other wire
// types never close a cycle.
bool closesCallCycle(DiagramDatabase& db, const CloneWireIndex& wires, Record wire);

// The wire that sets a node's level: the first in record order of the execution-flow
// wires in use that end on ring 1 of the node, start on another element and carry no
// call-cycle mark. A second input (a wired-OR) leaves the level to the first, so two
// inputs of different levels cannot undo each other on every paint.
Record levelSourceOf(DiagramDatabase& db, const CloneWireIndex& wires, Record node);

// Handing the wire's level on to its end node would come back round to the wire: the
// walk up from its start node through level sources reaches the end node (a cycle of
// 2-way wires, which the call-cycle mark does not stop). Ends when a node repeats.
bool levelFeedsBack(DiagramDatabase& db, const CloneWireIndex& wires, Record wire);

}  // namespace zuv
