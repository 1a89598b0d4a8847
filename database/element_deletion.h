// SPDX-License-Identifier: MIT
// Element deletion: the per-kind delete operations (the deletion column of the handler
// table), the cascade that frees every dependent element, and clearing the whole diagram.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

// What a deletion changed beyond the freed records.
enum class DeleteEffect {
  None,
  // An element lost the execution level a deleted wire gave it: the ring colours need a full
  // repaint.
  LevelsChanged,
};

// Deletes one element through its handler row. Only a record of this diagram that is in use
// is deleted: a handle kept from before the block changed may no longer name one, and a
// freed record's delete operation would count its owner's children down a second time.
[[nodiscard]] DeleteEffect deleteElement(DiagramDatabase& db, Record element);

// Frees every record that depends on the element (owned, or a wire ending on it), depth
// first in index order.
void freeDependents(DiagramDatabase& db, Record element);

// Frees every record and cuts the block back to the template's length. False when the block
// could not be resized: the records are then freed and the block as long as it was, for the
// caller to put back or mark lost.
[[nodiscard]] bool clearDiagram(DiagramDatabase& db);

}  // namespace zuv
