// Deleting elements: each kind's bookkeeping, the cascade over everything that depends on
// the element, and "Delete entire diagram".
#include "database/element_deletion.h"

#include "database/dependent_index.h"
#include "database/element_handlers.h"
#include "shell/editor.h"

namespace zuv {

namespace {

constexpr std::string_view kResizeFailedMessage =
    "E009: Oh dear. TALVEX failed to resize a RAM block. Exiting from TALVEX.";

void decrementIfNonZero(Record r, uint8_t (Record::*get)() const, void (Record::*set)(uint8_t) const) {
  if ((r.*get)() != 0) (r.*set)((r.*get)() - 1);
}

void freeWithDependents(Editor& editor, Record element) {
  element.setStatus(0);
  freeDependents(editor.db, element);
}

bool isExecutionFlowWire(uint16_t type) {
  return type == ET_SYNC_WIRE || type == ET_SYNC_WIRE_2WAY || type == ET_SYNC_WIRE_2WAY_B;
}

}  // namespace

void freeDependents(DiagramDatabase& db, Record element) {
  element = db.resolveLink(element.link());
  if (!element) return;
  const DependentIndex index(db);
  // A record is freed before its own dependents are visited, so it is never descended
  // into twice and the walk stays within recordCount.
  index.walkDepthFirst(element.index(), [&db](uint32_t dependent) {
    Record r = db.recordAt(dependent);
    if (!r.isInUse()) return DependentIndex::Visit::Skip;
    r.setStatus(0);
    return DependentIndex::Visit::Descend;
  });
}

void deleteNode(Editor& editor, Record node) {
  if (Record owner = editor.db.resolveLink(node.ownerLink())) {
    // A clone hangs on its master node; a datatype-node on its pointer.
    if (owner.elementType() == ET_NODE)
      decrementIfNonZero(owner, &Record::childNodeCount, &Record::setChildNodeCount);
    else
      decrementIfNonZero(owner, &Record::childDataCount, &Record::setChildDataCount);
  }
  freeWithDependents(editor, node);
}

void deleteOwnedChild(Editor& editor, Record element) {
  if (Record owner = editor.db.resolveLink(element.ownerLink()))
    decrementIfNonZero(owner, &Record::childDataCount, &Record::setChildDataCount);
  freeWithDependents(editor, element);
}

void deleteWire(Editor& editor, Record wire) {
  // An execution-flow wire into ring 1 of another element gave it its execution level; the
  // ring colours are recomputed by a full repaint.
  if (isExecutionFlowWire(wire.elementType()) && wire.ownerLink() != wire.targetLink() && wire.endRingNumber() == 1) {
    Record destination = editor.db.resolveLink(wire.targetLink());
    if (destination && destination.flowLevel() != 0) {
      destination.setFlowLevel(0);
      editor.host.invalidate(false);
      editor.redraw.redrawState = REDRAW_FULL;
    }
  }
  freeWithDependents(editor, wire);
}

void deletePlain(Editor& editor, Record element) { freeWithDependents(editor, element); }

void deleteElement(Editor& editor, Record element) {
  // Only a record of this diagram: a handle kept from before the block changed may no
  // longer name one.
  if (!element || element.database() != &editor.db || !editor.db.resolveLink(element.link())) return;
  handlerRowOf(element).deleteElement(editor, element);
}

void deleteEntireDiagram(Editor& editor) {
  DiagramDatabase& db = editor.db;
  db.forEachInUse([](Record r) { r.setStatus(0); });
  db.setRecordCount(0);
  if (!db.resize(kStartupSize)) {
    db.markBlockLost();
    editor.host.messageBox(kResizeFailedMessage, kCaptionProgramError, MessageIcon::Warning);
    editor.host.destroyWindow();
    return;
  }
  editor.resetEditorReferences();
  // The recorded size: the template's length. The old records' bytes stay behind the now
  // empty record area as trailing bytes.
  db.resize(kTemplateSize);
  editor.host.invalidate(true);
  editor.redraw.redrawState = REDRAW_FULL;
}

}  // namespace zuv
