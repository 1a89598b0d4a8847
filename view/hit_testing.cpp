// SPDX-License-Identifier: MIT
// Hit-tests of every element kind and the hit-test walk.
#include "view/hit_testing.h"

#include "session/editor.h"
#include "view/integer_math.h"
#include "view/view_handlers.h"

namespace zuv {

namespace {

// The node, icon, small and box tests call this before they decide, so a miss overwrites the
// offset too. A hit of one of these kinds ends the walk in elementAtPoint, which leaves that
// element's offset in place.
void setGrabOffset(Editor& editor, Record e, int32_t px, int32_t py) {
  editor.edit.grabOffsetX = narrow(int64_t(px) - e.centerX());
  editor.edit.grabOffsetY = narrow(int64_t(py) - e.centerY());
}

int64_t distanceFromCentre(Record e, int32_t px, int32_t py) {
  return int64_t(sqrtRounded(square(int64_t(px) - e.centerX()) + square(int64_t(py) - e.centerY())));
}

// The tolerance bounds each axis by itself, so the zone is a square with its edges included: at
// tolerance 10 a point off by (10, 10) still counts.
bool near(int32_t px, int32_t py, int64_t x, int64_t y, int64_t tolerance) {
  const int64_t dx = int64_t(px) - x, dy = int64_t(py) - y;
  return (dx < 0 ? -dx : dx) <= tolerance && (dy < 0 ? -dy : dy) <= tolerance;
}

}  // namespace

Record hitTestNode(Editor& editor, Record node, int32_t px, int32_t py) {
  setGrabOffset(editor, node, px, py);
  const int64_t hw = halfOf(node.width()), hh = halfOf(node.height());
  const int rings = node.ringCount();
  // Rings are tried from 1 upward, so where they overlap the lowest number wins.
  for (int k = 1; k <= rings; ++k) {
    const int64_t cx = node.centerX() + int64_t(node.ringStepX()) * (k - 1);
    const int64_t cy = node.centerY() + int64_t(node.ringStepY()) * (k - 1);
    const int64_t dx = px - cx, dy = py - cy;
    const int64_t g = int64_t(node.ringRadiusStep()) * (k - 1) + 2;
    // Ellipse equation scaled by 100, each term truncated. With half sizes 25 on ring 1 the radii
    // are 27: offset (27, 2) gives 100 + 0 and hits, (27, 3) gives 100 + 1 and misses.
    const u128 q = quotientOrHuge(square(dx) * 100, square(hw + g)) + quotientOrHuge(square(dy) * 100, square(hh + g));
    if (q <= 100) {
      editor.view.snap.hitRingNumber = k;
      return node;
    }
  }
  editor.view.snap.hitRingNumber = 0;
  return {};
}

Record hitTestIcon(Editor& editor, Record icon, int32_t px, int32_t py) {
  setGrabOffset(editor, icon, px, py);
  // Width 50 with one ring gives 25 + 0 + 2 = 27; the distance is rounded first, so 27.4 still
  // hits.
  const int64_t limit = halfOf(icon.width()) + 8 * (int64_t(icon.ringCount()) - 1) + 2;
  return distanceFromCentre(icon, px, py) <= limit ? icon : Record{};
}

Record hitTestSmall(Editor& editor, Record element, int32_t px, int32_t py) {
  setGrabOffset(editor, element, px, py);
  const int64_t limit = halfOf(element.width()) + 8 * int64_t(element.ringCount());
  return distanceFromCentre(element, px, py) <= limit ? element : Record{};
}

Record hitTestBox(Editor& editor, Record box, int32_t px, int32_t py) {
  setGrabOffset(editor, box, px, py);
  const int64_t x = box.x(), y = box.y();
  const bool inside = x <= px && px <= x + box.width() && y <= py && py <= y + box.height();
  return inside ? box : Record{};
}

// Any wire can be hit at its middle, but its ends and bends answer only while it is selected. A
// miss leaves WP_NONE.
Record hitTestWire(Editor& editor, Record wire, int32_t px, int32_t py) {
  int& part = editor.edit.wirePartHit;
  part = WP_NONE;
  if (near(px, py, wire.centerX(), wire.centerY(), 10)) {
    part = WP_MIDDLE;
    return wire;
  }
  if (!(editor.edit.selectedElement && editor.edit.selectedElement == wire)) return {};
  if (near(px, py, wire.wirePoint1X(), wire.wirePoint1Y(), 10)) {
    part = WP_BEND1;
  } else if (near(px, py, wire.x(), wire.y(), 4)) {
    // A wire keeps its end point in the width and height fields.
    part = WP_START;
  } else if (near(px, py, wire.width(), wire.height(), 4)) {
    part = WP_END;
  } else if (near(px, py, wire.wirePoint3X(), wire.wirePoint3Y(), 10)) {
    part = WP_BEND3;
  } else {
    return {};
  }
  return wire;
}

Record commentTextAt(Editor& editor, int32_t x, int32_t y) {
  Record found;
  for (const auto& [link, box] : editor.view.commentTexts) {
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) continue;
    // Keeps the lowest link whatever order the boxes come in, and spares resolving a link that
    // could not win.
    if (found && found.link() < link) continue;
    const Record r = editor.db.resolveLink(link);
    if (r && r.isInUse() && r.elementType() == ET_COMMENT && r != editor.edit.pendingElement) found = r;
  }
  return found;
}

Record elementAtPoint(Editor& editor, int32_t x, int32_t y) {
  DiagramDatabase& db = editor.db;
  if (!db.hasValidLayout()) return {};
  const uint32_t n = db.recordCount();
  for (uint32_t i = 0; i < n; ++i) {
    Record r = db.recordAt(i);
    // Tested before the handler runs, because even a failed hit-test writes to the editor's state.
    if (!r.isInUse() || r.elementType() == ET_INVALID || r == editor.edit.pendingElement) continue;
    if (Record hit = viewHandlersOf(r).hitTestElement(editor, r, x, y)) return hit;
  }
  return {};
}

}  // namespace zuv
