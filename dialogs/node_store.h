// SPDX-License-Identifier: MIT
// The record writes of "Node configuration": what opening takes over from a clone's root, and
// OK's stores in their order (texts, display options, the verdict's fields, the ring change,
// the "Label is function-name" bit, the layout switch).
#pragma once

#include "database/diagram_database.h"
#include "dialogs/node_rules.h"

namespace zuv {

struct Editor;

// A clone (or datatype-node) has its root's function kind and file visibility; a clone of a
// node also its root's four prototype texts.
void takeOverFromRoot(Record node, Record owner, Record root);
// The label, then the prototype texts the node owns (a clone's come from its root).
void storeTexts(Record node, Record owner, const NodeForm& form);
// Display options, fill, colour, label offsets and Filespec.
void storeDisplay(Record node, const NodeForm& form);
void storeFields(Record node, const NodeFields& fields);
// Inserts or deletes the verdict's ring; false when the ring to delete has wires on it.
bool changeRing(Editor& editor, Record node, RingChange change, int ring);
void storeLabelIsFunctionName(Record node, bool on);
void switchLayout(Editor& editor, Record node, LayoutSwitch change);

}  // namespace zuv
