// SPDX-License-Identifier: MIT
// Inserting and deleting a ring of a node, and moving what is attached to its rings when
// the node changes between concentric and totem-pole layouts.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Adds a ring after ring k: wire ends and conditions or actions on rings above k move out
// one ring.
void insertRing(Editor& editor, Record node, int k);
// Removes ring k: refused (0, nothing changed) while a wire ends on it; otherwise the
// conditions and actions on it are freed, those above move in one ring, and the new ring
// count is returned.
int deleteRing(Editor& editor, Record node, int k);
// The node has just become concentric: everything at ring r moves back by the old ring
// step times (r - 1); wire ends are snapped onto their rings again.
void relayoutToConcentric(Editor& editor, Record node, int32_t oldStepX, int32_t oldStepY);
// The node has just become a totem pole: everything at ring r moves out by its new ring step
// times (r - 1).
void relayoutToTotemPole(Editor& editor, Record node);

}  // namespace zuv
