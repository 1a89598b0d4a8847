// SPDX-License-Identifier: MIT
// Hit-testing: the hit-test operations of the handler table, and which element a world
// point touches.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Each answers the element when the point touches it, none otherwise, and records the grab
// offset.
// The comment whose text, as last drawn, holds the point (the lowest record first); none
// elsewhere. Element hit-testing leaves texts out: this is for the right button and the
// double-click only.
Record commentTextAt(Editor& editor, int32_t x, int32_t y);
Record hitTestNode(Editor& editor, Record node, int32_t x, int32_t y);
Record hitTestBox(Editor& editor, Record box, int32_t x, int32_t y);
Record hitTestSmall(Editor& editor, Record element, int32_t x, int32_t y);
Record hitTestWire(Editor& editor, Record wire, int32_t x, int32_t y);
Record hitTestIcon(Editor& editor, Record icon, int32_t x, int32_t y);

// The first element in record order that is in use, is not the free marker type, is
// not the pending element and whose hit-test accepts the point; none otherwise.
Record elementAtPoint(Editor& editor, int32_t x, int32_t y);

}  // namespace zuv
