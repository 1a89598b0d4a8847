// SPDX-License-Identifier: MIT
// The node renderer: rings, fill, label, totem-pole numbers, tags and clone markers.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct PaintContext;

void drawNode(PaintContext& ctx, Record node);

}  // namespace zuv
