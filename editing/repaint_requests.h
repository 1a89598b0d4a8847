// SPDX-License-Identifier: MIT
// The neighbours an erase pass may have painted over, to be drawn again (the requests
// themselves: session/repaint.h; the element under the pointer: view/hit_testing.h).
#pragma once

#include <cstdint>

#include "database/diagram_database.h"
#include "session/repaint.h"

namespace zuv {

struct Editor;

// Schedules drawing of every element whose reference point lies less than 100 units from
// the pointer on both axes, and of every wire with an end less than 40 units from it.
void scheduleDrawNearby(Editor& editor);

}  // namespace zuv
