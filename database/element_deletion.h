// Element deletion: the per-kind delete operations (through the handler table), the cascade
// that frees every dependent element, and "Delete entire diagram".
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

// Deletes one element through slot 1 of its handler row.
void deleteElement(Editor& editor, Record element);

// Frees every record that depends on the element (owned, or a wire ending on it), depth
// first in index order.
void freeDependents(DiagramDatabase& db, Record element);

void deleteEntireDiagram(Editor& editor);

}  // namespace zuv
