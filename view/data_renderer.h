// SPDX-License-Identifier: MIT
// The data and hardware-interface renderers: the frames, labels, kind marks and owner lines.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct PaintContext;

void drawData(PaintContext& ctx, Record data);
void drawHardware(PaintContext& ctx, Record hardware);

}  // namespace zuv
