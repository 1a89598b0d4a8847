// SPDX-License-Identifier: MIT
// Slot 4 of every handler row: schedules the erasing of everything that hangs on an element
// while it is dragged, so its dependents are redrawn where they follow it.
#include "editing/erase_dependents.h"

#include "database/dependent_index.h"
#include "session/editor.h"

namespace zuv {

void scheduleEraseOwned(Editor& editor, Record element) {
  DiagramDatabase& db = editor.db;
  element = db.resolveLink(element.link());
  if (!element) return;
  const DependentIndex index(db);
  // Depth first in index order. Each record is visited once: in a diagram without cycles a
  // second visit would only repeat entries the list already holds, and a cycle from a
  // damaged file would never end.
  std::vector<bool> visited(db.recordCount(), false);
  visited[element.index()] = true;
  index.walkDepthFirst(element.index(), [&](uint32_t dependent) {
    if (visited[dependent]) return DependentIndex::Visit::Skip;
    Record r = db.recordAt(dependent);
    if (r.elementType() == ET_INVALID) return DependentIndex::Visit::Skip;
    visited[dependent] = true;
    editor.redraw.eraseList.add(r);
    editor.host.invalidate(false);
    // Once the list is full, scheduling more would only invalidate again.
    if (editor.redraw.eraseList.full()) return DependentIndex::Visit::Stop;
    return DependentIndex::Visit::Descend;
  });
}

}  // namespace zuv
