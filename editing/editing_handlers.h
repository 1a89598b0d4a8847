// SPDX-License-Identifier: MIT
// The mouse editor's column of the element-type handler table: each row's drag operation
// (rows as in database/element_handlers.h; slot 4 is scheduleEraseOwned in every row,
// editing/erase_dependents.h).
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

struct EditingHandlerRow {
  // Moves the element with the pointer (position and edit mode from the editor state).
  using DragOp = void (*)(Editor&, Record);

  constexpr EditingHandlerRow(DragOp drag) : dragElement(drag) {}

  DragOp dragElement;
};

// The row a record dispatches to (the nothing row for a bad handlerRow).
const EditingHandlerRow& editingHandlersOf(Record r);

}  // namespace zuv
