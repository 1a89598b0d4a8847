// SPDX-License-Identifier: MIT
// Terminal snapping: the snap operations of the handler table. Each moves (x, y) onto the
// element and returns the ring number; the direction is left in editor.view.snap.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

int snapNode(Editor& editor, Record node, int32_t& x, int32_t& y);
int snapBox(Editor& editor, Record box, int32_t& x, int32_t& y);
int snapRound(Editor& editor, Record element, int32_t& x, int32_t& y);
int snapWire(Editor& editor, Record wire, int32_t& x, int32_t& y);

}  // namespace zuv
