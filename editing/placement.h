// SPDX-License-Identifier: MIT
// Placement of a new element from the Elements menu: the ownership rules with their
// bookkeeping, refusals with the program's explanations, and the release that fixes the
// element's position or names a wire's destination.
#pragma once

#include <string_view>

#include "database/diagram_database.h"
#include "editing/rule_verdict.h"

namespace zuv {

struct Editor;

// The left-button-down while a new element follows the pointer: fixes it to the owner under
// the pointer (or to the background) and starts dragging it out, or refuses and removes it.
void placeNewElement(Editor& editor);
// The left-button-up while a new element is dragged out.
void releaseNewElement(Editor& editor);

// The ownership rules' verdict on new element P on owner O (O none: placed free): the
// free-placement or ownership rule and the message that refuses it. Changes nothing.
RuleVerdict ownershipVerdict(const DiagramDatabase& db, Record p, Record o);
std::string_view ownershipRefusal(const DiagramDatabase& db, Record p, Record o);

// The verdict on new wire P released over element E (E none: empty space): refused under the
// wire-destination rule unless E is a node (the wire syntax is checked after that).
RuleVerdict releaseVerdict(Record p, Record e);
std::string_view releaseRefusal(Record p, Record e);

// label = "fnc" followed by the element number.
void makeDefaultLabel(Record element);
// Pushes dropped element P out of E (at most 100 units from E's centre on each axis).
void separateFromElement(Record e, Record p);
// Bends a wire from node N back to N outward so its loop shows outside the rings.
void shapeSameNodeWire(Record wire, Record node);

}  // namespace zuv
