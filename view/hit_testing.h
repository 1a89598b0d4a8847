// Hit-testing: which element a world point touches (the hit-test operations themselves
// are the handler-table entries declared in database/element_handlers.h).
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// The first element in record order that is in use, is not the free marker type, is
// not the pending element and whose hit-test accepts the point; none otherwise.
Record elementAtPoint(Editor& editor, int32_t x, int32_t y);

}  // namespace zuv
