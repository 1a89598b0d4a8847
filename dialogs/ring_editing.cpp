// SPDX-License-Identifier: MIT
// Ring insertion, deletion and relayout of a node's attachments.
#include "dialogs/ring_editing.h"

#include <algorithm>

#include "database/element_deletion.h"
#include "view/view_handlers.h"
#include "session/editor.h"

namespace zuv {
namespace {

bool isRingAttachment(Record r) { return r.elementType() == ET_CONDITION || r.elementType() == ET_ACTION; }

// Moves a wire end by (dx, dy) and snaps it onto ring `ring` of the node through the node's
// snap operation; the snap's side results are left as they were.
void moveWireEnd(Editor& e, Record node, Record wire, bool start, int ring, int32_t dx, int32_t dy) {
  int32_t x = (start ? wire.x() : wire.width()) + dx;
  int32_t y = (start ? wire.y() : wire.height()) + dy;
  SnapState& snap = e.view.snap;
  const SnapState saved = snap;
  snap.snapRingHint = ring;
  viewHandlersOf(node).snapToElement(e, node, x, y);
  snap.snapRingHint = saved.snapRingHint;
  snap.snapDirX = saved.snapDirX;
  snap.snapDirY = saved.snapDirY;
  if (start) {
    wire.setRingNumber(static_cast<uint8_t>(ring));
    wire.setX(x);
    wire.setY(y);
  } else {
    wire.setEndRingNumber(static_cast<uint8_t>(ring));
    wire.setWidth(x);
    wire.setHeight(y);
  }
}

void moveAttachment(Record r, int ring, int32_t dx, int32_t dy) {
  r.setRingNumber(static_cast<uint8_t>(ring));
  r.setX(r.x() + dx);
  r.setY(r.y() + dy);
  r.setCenterX(r.centerX() + dx);
  r.setCenterY(r.centerY() + dy);
}

// Calls f(element, start-end?, ring) for every wire end and ring attachment on the node,
// other than the node itself; a wire from the node to itself is visited at both ends.
template <typename F>
void forEachOnRings(Editor& e, Record node, F&& f) {
  const uint32_t link = node.link();
  e.db.forEachInUse([&](Record r) {
    if (r == node) return;
    if (r.isWire()) {
      if (r.ownerLink() == link) f(r, true, int(r.ringNumber()));
      if (r.targetLink() == link) f(r, false, int(r.endRingNumber()));
    } else if (isRingAttachment(r) && r.ownerLink() == link) {
      f(r, true, int(r.ringNumber()));
    }
  });
}

// Moves everything on rings above k out (shift +1) or in (shift -1) by one ring.
void shiftRingsAbove(Editor& e, Record node, int k, int shift) {
  const int32_t dx = shift * node.ringStepX(), dy = shift * node.ringStepY();
  forEachOnRings(e, node, [&](Record r, bool start, int ring) {
    if (ring <= k) return;
    if (r.isWire()) moveWireEnd(e, node, r, start, ring + shift, dx, dy);
    else moveAttachment(r, ring + shift, dx, dy);
  });
}

// Moves everything at ring r by step times (r - 1), sign -1 or +1.
void relayout(Editor& e, Record node, int32_t stepX, int32_t stepY, int sign) {
  forEachOnRings(e, node, [&](Record r, bool start, int ring) {
    const int32_t dx = sign * stepX * (ring - 1), dy = sign * stepY * (ring - 1);
    if (r.isWire()) moveWireEnd(e, node, r, start, ring, dx, dy);
    else moveAttachment(r, ring, dx, dy);
  });
}

// Freed records must not stay reachable from the editor's lists.
void forgetFreedElements(Editor& e) {
  auto& highlighted = e.highlights.entries;
  highlighted.erase(std::remove_if(highlighted.begin(), highlighted.end(), [](Record r) { return !r.isInUse(); }),
                    highlighted.end());
  for (Record* held : {&e.edit.selectedElement, &e.edit.pressedElement, &e.edit.lastPlacedElement,
                       &e.view.focusElement})
    if (*held && !held->isInUse()) *held = {};
}

}  // namespace

void insertRing(Editor& e, Record node, int k) {
  node.setRingCount(static_cast<uint8_t>(node.ringCount() + 1));
  shiftRingsAbove(e, node, k, +1);
}

int deleteRing(Editor& e, Record node, int k) {
  bool wired = false;
  forEachOnRings(e, node, [&](Record r, bool, int ring) { wired = wired || (r.isWire() && ring == k); });
  if (wired) return 0;
  // A condition or action goes as Delete would remove it: with whatever hangs on it.
  forEachOnRings(e, node, [&](Record r, bool, int ring) {
    if (ring == k) (void)deleteElement(e.db, r);
  });
  forgetFreedElements(e);
  shiftRingsAbove(e, node, k, -1);
  node.setRingCount(static_cast<uint8_t>(node.ringCount() - 1));
  return node.ringCount();
}

void relayoutToConcentric(Editor& e, Record node, int32_t oldStepX, int32_t oldStepY) {
  relayout(e, node, oldStepX, oldStepY, -1);
}

void relayoutToTotemPole(Editor& e, Record node) { relayout(e, node, node.ringStepX(), node.ringStepY(), +1); }

}  // namespace zuv
