// SPDX-License-Identifier: MIT
// The icon renderers: execution, text-file and make icons.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct PaintContext;

void drawExecIcon(PaintContext& ctx, Record icon);
void drawTextFileIcon(PaintContext& ctx, Record icon);
void drawMakeIcon(PaintContext& ctx, Record icon);

}  // namespace zuv
