// SPDX-License-Identifier: MIT
// The renderers of the elements that carry a text on a ring: comment, condition and action.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct PaintContext;

void drawComment(PaintContext& ctx, Record comment);
void drawCondition(PaintContext& ctx, Record condition);
void drawAction(PaintContext& ctx, Record action);

}  // namespace zuv
