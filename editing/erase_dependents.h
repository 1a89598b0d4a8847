// SPDX-License-Identifier: MIT
// The erasing of everything that hangs on an element while it is dragged. It is slot 4 of
// every row of the handler table, so it is called directly rather than through a row.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Schedules for erasing every in-use element whose owner or target is the element, and
// their dependents in turn, depth first in index order.
void scheduleEraseOwned(Editor& editor, Record element);

}  // namespace zuv
