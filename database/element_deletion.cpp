// SPDX-License-Identifier: MIT
// Deleting elements: each kind's bookkeeping, the cascade over everything that depends on
// the element, and clearing the whole diagram.
#include "database/element_deletion.h"

#include "database/dependent_index.h"
#include "database/element_handlers.h"

namespace zuv {

namespace {

void decrementIfNonZero(Record r, uint8_t (Record::*get)() const, void (Record::*set)(uint8_t) const) {
  if ((r.*get)() != 0) (r.*set)((r.*get)() - 1);
}

void freeWithDependents(DiagramDatabase& db, Record element) {
  element.setStatus(0);
  freeDependents(db, element);
}

bool isExecutionFlowWire(uint16_t type) {
  return type == ET_SYNC_WIRE || type == ET_SYNC_WIRE_2WAY || type == ET_SYNC_WIRE_2WAY_B;
}

DeleteEffect deleteNode(DiagramDatabase& db, Record node) {
  if (Record owner = db.resolveLink(node.ownerLink())) {
    // A clone hangs on its master node; a datatype-node on its pointer.
    if (owner.elementType() == ET_NODE)
      decrementIfNonZero(owner, &Record::childNodeCount, &Record::setChildNodeCount);
    else
      decrementIfNonZero(owner, &Record::childDataCount, &Record::setChildDataCount);
  }
  freeWithDependents(db, node);
  return DeleteEffect::None;
}

DeleteEffect deleteOwnedChild(DiagramDatabase& db, Record element) {
  if (Record owner = db.resolveLink(element.ownerLink()))
    decrementIfNonZero(owner, &Record::childDataCount, &Record::setChildDataCount);
  freeWithDependents(db, element);
  return DeleteEffect::None;
}

DeleteEffect deleteWire(DiagramDatabase& db, Record wire) {
  // An execution-flow wire into ring 1 of another element gave it its execution level.
  DeleteEffect effect = DeleteEffect::None;
  if (isExecutionFlowWire(wire.elementType()) && wire.ownerLink() != wire.targetLink() && wire.endRingNumber() == 1) {
    Record destination = db.resolveLink(wire.targetLink());
    if (destination && destination.flowLevel() != 0) {
      destination.setFlowLevel(0);
      effect = DeleteEffect::LevelsChanged;
    }
  }
  freeWithDependents(db, wire);
  return effect;
}

DeleteEffect deletePlain(DiagramDatabase& db, Record element) {
  freeWithDependents(db, element);
  return DeleteEffect::None;
}

DeleteEffect deleteNothing(DiagramDatabase&, Record) { return DeleteEffect::None; }

struct DeletionRow {
  using DeleteOp = DeleteEffect (*)(DiagramDatabase&, Record);
  constexpr DeletionRow(DeleteOp del) : deleteElement(del) {}
  DeleteOp deleteElement;
};

constexpr HandlerRows<DeletionRow> kDeletionRows{{
    {deleteNode},        // 0 node
    {deleteOwnedChild},  // 1 data
    {deleteOwnedChild},  // 2 hardware
    {deletePlain},       // 3 comment
    {deletePlain},       // 4 condition
    {deletePlain},       // 5 action
    {deleteWire},        // 6 wires
    {deletePlain},       // 7 exec icon
    {deletePlain},       // 8 text-file icon
    {deletePlain},       // 9 make icon
    {deleteNode},        // 10
    {deleteNode},        // 11
    {deletePlain},       // 12
    {deleteNothing},     // 13
    {deleteNode},        // 14
    {deleteNode},        // 15
    {deleteNothing},     // 16
    {deleteNothing},     // 17
    {deleteNothing},     // nothing row
}};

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

DeleteEffect deleteElement(DiagramDatabase& db, Record element) {
  if (!element || element.database() != &db || !db.resolveLink(element.link()) || !element.isInUse())
    return DeleteEffect::None;
  return kDeletionRows[handlerRowIndex(element)].deleteElement(db, element);
}

bool clearDiagram(DiagramDatabase& db) {
  db.forEachInUse([](Record r) { r.setStatus(0); });
  db.setRecordCount(0);
  if (!db.resize(kStartupSize)) return false;
  // The recorded size: the template's length. The old records' bytes stay behind the now
  // empty record area as trailing bytes.
  db.resize(kTemplateSize);
  return true;
}

}  // namespace zuv
