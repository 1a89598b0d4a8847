// SPDX-License-Identifier: MIT
// The drag operations of the handler table (every element but wires, and wires), the
// placing of a new element at a point, and the elements that follow a dragged one.
#include "editing/drag_operations.h"

#include <vector>

#include "database/dependent_index.h"
#include "editing/wire_syntax.h"
#include "session/editor.h"
#include "view/paint_driver.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

// Coordinates of files from outside may lie anywhere: sums wrap as the 32-bit fields do.
int32_t plus(int32_t a, int64_t b) { return wrapToInt32(int64_t(a) + b); }
int32_t halfOf(int32_t v) { return v >> 1; }
int32_t stepToward(int32_t from, int32_t to) { return from < to ? 1 : from > to ? -1 : 0; }

struct Offset {
  int32_t dx = 0, dy = 0;
};

Offset offsetBetween(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
  return {wrapToInt32(int64_t(toX) - fromX), wrapToInt32(int64_t(toY) - fromY)};
}

// One dragged end of a wire: to the pointer, or, at ring 1 of a master node with clones,
// one unit toward it with the matching ends on the clones following. False when the clone
// rule refused the step (it has ended the drag).
bool dragWireEnd(Editor& editor, Record wire, WireEnd end, Offset& moved) {
  const bool start = end == WireEnd::Start;
  DiagramDatabase& db = editor.db;
  const int32_t px = editor.edit.pointerX, py = editor.edit.pointerY;
  const int32_t oldX = start ? wire.x() : wire.width(), oldY = start ? wire.y() : wire.height();
  Record node = db.resolveLink(start ? wire.ownerLink() : wire.targetLink());
  const int ring = start ? wire.ringNumber() : wire.endRingNumber();
  const bool creeps = node && !db.resolveLink(node.ownerLink()) && node.childNodeCount() > 0 && ring == 1;
  const int32_t newX = creeps ? plus(oldX, stepToward(oldX, px)) : px;
  const int32_t newY = creeps ? plus(oldY, stepToward(oldY, py)) : py;
  if (start) {
    wire.setX(newX);
    wire.setY(newY);
  } else {
    wire.setWidth(newX);
    wire.setHeight(newY);
  }
  if (creeps && !propagateCloneEnd(editor, wire, end, node, newX, newY)) return false;
  scheduleDraw(editor, node);
  moved = offsetBetween(oldX, oldY, newX, newY);
  return true;
}

// Moves a point held in two fields by an offset.
template <typename Get, typename Set>
void movePoint(Record r, Offset d, Get getX, Get getY, Set setX, Set setY) {
  (r.*setX)(plus((r.*getX)(), d.dx));
  (r.*setY)(plus((r.*getY)(), d.dy));
}

}  // namespace

void dragGeneric(Editor& editor, Record element) {
  const EditorState& ed = editor.edit;
  if (ed.editMode == EM_NEW_PLACING) {
    element.setCenterX(ed.pointerX);
    element.setCenterY(ed.pointerY);
    element.setX(plus(ed.pointerX, -int64_t(halfOf(element.width()))));
    element.setY(plus(ed.pointerY, -int64_t(halfOf(element.height()))));
    scheduleDraw(editor, element);
    return;
  }
  const Offset d = offsetBetween(element.centerX(), element.centerY(), plus(ed.pointerX, -int64_t(ed.grabOffsetX)),
                                 plus(ed.pointerY, -int64_t(ed.grabOffsetY)));
  movePoint(element, d, &Record::x, &Record::y, &Record::setX, &Record::setY);
  movePoint(element, d, &Record::centerX, &Record::centerY, &Record::setCenterX, &Record::setCenterY);
  scheduleDraw(editor, element);
  moveOwnedElements(editor, element, d.dx, d.dy);
}

void dragWire(Editor& editor, Record wire) {
  EditorState& ed = editor.edit;
  const int32_t px = ed.pointerX, py = ed.pointerY;
  if (ed.editMode == EM_NEW_PLACING) {
    wire.setWidth(px);
    wire.setHeight(py);
    wire.setCenterX(plus(wire.x(), halfOf(wrapToInt32(int64_t(px) - wire.x()))));
    wire.setCenterY(plus(wire.y(), halfOf(wrapToInt32(int64_t(py) - wire.y()))));
    return;
  }
  if (ed.editMode != EM_DRAGGING || !(wire == ed.pendingElement)) return;
  Offset moved;
  switch (ed.wirePartHit) {
    case WP_MIDDLE:
      moved = offsetBetween(wire.centerX(), wire.centerY(), px, py);
      wire.setCenterX(px);
      wire.setCenterY(py);
      movePoint(wire, moved, &Record::wirePoint1X, &Record::wirePoint1Y, &Record::setWirePoint1X,
                &Record::setWirePoint1Y);
      movePoint(wire, moved, &Record::wirePoint3X, &Record::wirePoint3Y, &Record::setWirePoint3X,
                &Record::setWirePoint3Y);
      break;
    case WP_BEND1:
      moved = offsetBetween(wire.wirePoint1X(), wire.wirePoint1Y(), px, py);
      wire.setWirePoint1X(px);
      wire.setWirePoint1Y(py);
      break;
    case WP_BEND3:
      moved = offsetBetween(wire.wirePoint3X(), wire.wirePoint3Y(), px, py);
      wire.setWirePoint3X(px);
      wire.setWirePoint3Y(py);
      break;
    case WP_START:
    case WP_END:
      if (!dragWireEnd(editor, wire, ed.wirePartHit == WP_START ? WireEnd::Start : WireEnd::End, moved)) return;
      break;
    default:
      break;
  }
  scheduleDraw(editor, wire);
  moveOwnedElements(editor, wire, moved.dx, moved.dy);
}

void positionNewElement(Record element, int32_t x, int32_t y) {
  element.setX(x);
  element.setY(y);
  if (element.isWire()) {
    element.setWidth(plus(x, 20));
    element.setHeight(plus(y, 20));
    element.setCenterX(plus(x, 10));
    element.setCenterY(plus(y, 10));
  } else {
    element.setCenterX(plus(x, halfOf(element.width())));
    element.setCenterY(plus(y, halfOf(element.height())));
  }
}

void moveOwnedElements(Editor& editor, Record element, int32_t dx, int32_t dy) {
  DiagramDatabase& db = editor.db;
  element = db.resolveLink(element.link());
  if (!element) return;
  const bool ctrl = editor.host.ctrlDown();
  const Offset d{dx, dy};
  const DependentIndex index(db);
  // Depth first in index order, as the recursion over each moved element's own dependents
  // would go; each element is descended into once, so a cycle in a damaged file ends.
  std::vector<bool> descended(db.recordCount(), false);
  descended[element.index()] = true;
  struct Frame {
    uint32_t element;
    size_t next;
  };
  std::vector<Frame> stack{{element.index(), 0}};
  while (!stack.empty()) {
    Frame& top = stack.back();
    const std::span<const uint32_t> dependents = index.dependentsOf(top.element);
    if (top.next == dependents.size()) {
      stack.pop_back();
      continue;
    }
    const uint32_t parentLink = db.recordAt(top.element).link();
    Record r = db.recordAt(dependents[top.next++]);
    const bool wire = r.isWire();
    // An element already moved (or the dragged one, reached again through a cycle) stays;
    // a wire may still follow with its other end.
    if (r.elementType() == ET_INVALID || (!wire && descended[r.index()])) continue;
    bool moved = false;
    if (r.ownerLink() == parentLink) {
      if (!wire && ctrl) {
        scheduleDraw(editor, r);
      } else {
        movePoint(r, d, &Record::x, &Record::y, &Record::setX, &Record::setY);
        moved = true;
      }
    }
    if (wire && r.targetLink() == parentLink) {
      movePoint(r, d, &Record::width, &Record::height, &Record::setWidth, &Record::setHeight);
      moved = true;
    }
    if (!moved) continue;
    if (!wire) movePoint(r, d, &Record::centerX, &Record::centerY, &Record::setCenterX, &Record::setCenterY);
    scheduleDraw(editor, r);
    if (!wire) {
      descended[r.index()] = true;
      stack.push_back({r.index(), 0});
    }
  }
}

}  // namespace zuv
