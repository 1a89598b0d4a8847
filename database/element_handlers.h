// SPDX-License-Identifier: MIT
// The element-type handler table: 18 rows chosen by a record's stored handlerRow (row * 24).
// Drawing, deletion, dragging, hit-testing, erasing of dependents and terminal snapping all
// dispatch through it; nothing switches on the element type. This layer owns the rows; each
// layer that owns operations of the table holds its own columns as HandlerRows, so every
// column names only operations of its layer and the layers below it.
#pragma once

#include <array>
#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

inline constexpr uint32_t kHandlerRowCount = 18;
inline constexpr uint32_t kHandlerRowStride = 24;

// Row indices stored (times 24) by the defaults of each kind; rows 10 to 17 are reserved for
// kinds that do not exist yet.
enum HandlerRowIndex : uint32_t {
  ROW_NODE = 0, ROW_DATA = 1, ROW_HARDWARE = 2, ROW_COMMENT = 3, ROW_CONDITION = 4,
  ROW_ACTION = 5, ROW_WIRE = 6, ROW_EXEC_ICON = 7, ROW_TEXTFILE_ICON = 8, ROW_MAKE_ICON = 9,
};

// The extra row of "nothing" operations, for a handlerRow that is not a multiple of 24
// below 432.
inline constexpr uint32_t kNothingRow = kHandlerRowCount;

// The row a record dispatches to.
uint32_t handlerRowIndex(Record r);

// One layer's columns of the table: the 18 rows, then the nothing row. A Row has a constructor
// that takes every operation and no default constructor, so a table that leaves out a row or
// an operation does not build.
template <typename Row>
using HandlerRows = std::array<Row, kHandlerRowCount + 1>;

}  // namespace zuv
