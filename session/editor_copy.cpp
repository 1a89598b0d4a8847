// SPDX-License-Identifier: MIT
// The scratch copy of an editor session.
#include "session/editor_copy.h"

#include "session/editor.h"

namespace zuv {
namespace {

// Keeps the link and swaps only the database, which works because the copy's block is taken from
// the original's; an empty reference stays empty.
Record inCopy(DiagramDatabase& db, Record r) { return r ? Record(&db, r.link()) : Record(); }

}  // namespace

void copyEditorInto(const Editor& from, Editor& to) {
  to.db.replaceBlock(from.db.block());
  to.history.restart(to.db);
  DiagramDatabase& db = to.db;
  to.edit = from.edit;
  // The assignment above copied handles that still name the original's database; each is rebound
  // here, or work on the copy would reach the original's records.
  for (Record* r : {&to.edit.pendingElement, &to.edit.pressedElement, &to.edit.selectedElement,
                    &to.edit.lastPlacedElement, &to.edit.dialogElement})
    *r = inCopy(db, *r);
  to.view = from.view;
  to.view.focusElement = inCopy(db, from.view.focusElement);
  to.view.flashedElement = inCopy(db, from.view.flashedElement);
  to.highlights.clearHighlightsOnPaint = from.highlights.clearHighlightsOnPaint;
  to.highlights.groupMovePending = from.highlights.groupMovePending;
  to.highlights.entries.clear();
  to.highlights.duplicates.clear();
  // List order is kept, so duplicate i still belongs to entry i.
  for (Record r : from.highlights.entries) to.highlights.entries.push_back(inCopy(db, r));
  for (Record r : from.highlights.duplicates) to.highlights.duplicates.push_back(inCopy(db, r));
  to.redraw = RedrawProtocol{};
  to.redraw.paintSuppressed = false;
  to.currentFileName = from.currentFileName;
  to.fileOpen = from.fileOpen;
  to.createOnSave = from.createOnSave;
  // Set after the history restart, so the original's flag stands whatever the restart left; a
  // plain assignment does not call changedListener.
  to.diagramChanged = from.diagramChanged;
  to.trustEverything = from.trustEverything;
  // Session grants are copied by value: one given later in either editor stays there.
  to.trust = from.trust;
  to.userEditor = from.userEditor;
}

}  // namespace zuv
