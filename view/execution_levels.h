// SPDX-License-Identifier: MIT
// Execution levels along execution-flow wires: the call-cycle test, which wire hands its
// level on to the node it ends on, the test that keeps the handing-on finite, and the
// handing-on itself as a full repaint does it, wire by wire and all at once.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

class CloneWireIndex;
struct PaintContext;

// Types 10, 11 and 12, the wires that carry execution levels.
bool isExecutionFlowWire(Record wire);

// A 1-way execution-flow wire closes a call cycle when the walk up from its start node,
// each step through the node's first synchronous ring-1 input wire to that wire's start,
// reaches its end node. The walk answers no at a node without such an input and when a
// node repeats (a cycle above the start that does not hold the end node). Other wire
// types never close a cycle.
bool closesCallCycle(DiagramDatabase& db, const CloneWireIndex& wires, Record wire);

// Whether a draw of the wire outside its placement leaves it with the call-cycle mark: it
// has one, or the draw would set it (the level it hands on differs from its ring-1 end
// node's and handing it on would close a call cycle). The wire syntax check accepts a
// marked wire unchecked, so the verdict of a release the draw precedes reads this.
bool drawMarksCallCycle(DiagramDatabase& db, Record wire);

// The wire that sets a node's level: the first in record order of the execution-flow
// wires in use that end on ring 1 of the node, start on another element and carry no
// call-cycle mark. A second input (a wired-OR) leaves the level to the first, so two
// inputs of different levels cannot undo each other on every paint.
Record levelSourceOf(DiagramDatabase& db, const CloneWireIndex& wires, Record node);

// The element whose level an element's own draw copies (plus a ring step): an
// execution-flow wire's start, a condition's or action's owner while colour-coded rings
// are on. None for the rest.
Record levelCopiedFrom(DiagramDatabase& db, Record element);

// A node in use that does not copy a level of its own: only such an element keeps a level
// handed to it (anything else would set its own again on its next draw, and the two would
// undo each other forever).
bool keepsHandedLevel(DiagramDatabase& db, Record element);

// Handing the wire's level on to its end node would come back round to the wire: the
// walk up from its start, each step to where the element's level comes from (a node's
// level source's start, or what the element copies its level from), reaches the end node
// (a cycle of 2-way wires, which the call-cycle mark does not stop, or one through a wire
// or a condition). Ends when an element repeats.
bool levelFeedsBack(DiagramDatabase& db, const CloneWireIndex& wires, Record wire);

// The wire's level from its start element, stored in the wire and handed on to a node at
// its ring-1 end whose level differs: the wire is cycle-marked instead when it closes a
// call cycle; otherwise the node takes it when the wire is its level source and the level
// would not come back round, and a full repaint is asked for. Returns the wire's level.
uint8_t handOnLevel(PaintContext& ctx, Record wire, Record start, Record end);

// After a full pass that changed a level: leaves the diagram as the full repaints that the
// change asks for, one after another, would leave it before the last of them (the one that
// changes no node's level): every level, cycle mark, wire end and ring number. The
// follow-up repaint is that last one.
void settleExecutionLevels(PaintContext& ctx);

// Settling at once (the default), or one hop along the wires per full repaint with the
// walks taken afresh for each wire (what the settled levels are checked against).
void setLevelsSettleAtOnce(bool atOnce);
bool levelsSettleAtOnce();

}  // namespace zuv
