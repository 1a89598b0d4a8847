// SPDX-License-Identifier: MIT
// Terminal snapping: moving a point onto a node's ring, a circle's outline, a box corner
// or beside a wire's middle, leaving the direction of the point for the wire end marks.
#include "view/terminal_snapping.h"

#include <algorithm>

#include "session/editor.h"
#include "view/integer_math.h"

namespace zuv {

namespace {

// Stores the direction in hundredths of the distance: dx 3, dy 4, d 5 gives 60 and 80. The divisor
// d must not be 0, which is why callers pass distanceAtLeastOne.
void setDirection(SnapState& s, int64_t dx, int64_t dy, int64_t d) {
  s.snapDirX = narrow(dx * 100 / d);
  s.snapDirY = narrow(dy * 100 / d);
}

// Rings as circles of radius r1, r1 + 8, ... around (cx, cy): the ring nearest the
// point (or the hinted one); 0 when the point lies beyond the outermost ring.
int snapConcentric(Editor& editor, int64_t cx, int64_t cy, int64_t r1, int64_t ringCount, int32_t& x, int32_t& y) {
  SnapState& s = editor.view.snap;
  const int64_t dx = x - cx, dy = y - cy;
  const int64_t d = distanceAtLeastOne(dx, dy);
  setDirection(s, dx, dy, d);
  int64_t k;
  if (s.snapRingHint != 0) {
    k = s.snapRingHint;
    // A hint serves one snap only; left set, it would force the ring of the next one.
    s.snapRingHint = 0;
  } else {
    // Rounds to the nearest ring: with r1 20 and d 31, 15 / 8 + 1 gives ring 2, radius 28.
    k = (d - r1 + 4) / 8 + 1;
  }
  int64_t radius = 8 * (k - 1) + r1;
  const int64_t outermost = 8 * (ringCount - 1) + r1;
  // Beyond the last ring the point still lands on that ring, but 0 is returned. With r1 20 and 3
  // rings, the outermost radius is 36 and d 40 gives radius 44, so ring 0.
  if (radius > outermost) {
    radius = outermost;
    k = 0;
  }
  // Catches points well inside ring 1, and also a ring count of 0: the outermost radius is then r1
  // - 8, and this test brings the result back to r1 and ring 1.
  if (radius < r1) {
    radius = r1;
    k = 1;
  }
  x = narrow(cx + mulDivTrunc(radius, dx, d));
  y = narrow(cy + mulDivTrunc(radius, dy, d));
  return int(k);
}

// (dx / (hw + g))^2 + (dy / (hh + g))^2, times 256.
u128 ellipseMeasure(int64_t dx, int64_t dy, int64_t hw, int64_t hh, int64_t g) {
  return quotientOrHuge(square(dx) * 256, square(hw + g)) + quotientOrHuge(square(dy) * 256, square(hh + g));
}

int snapTotemPole(Editor& editor, Record node, int32_t& x, int32_t& y) {
  SnapState& s = editor.view.snap;
  const int64_t hw = halfOf(node.width()), hh = halfOf(node.height());
  const int64_t rings = node.ringCount() == 0 ? 1 : node.ringCount();
  const int64_t step = node.ringRadiusStep();
  const int64_t hint = s.snapRingHint;
  // Without a hint the search walks outwards from ring 1, each ring having its own centre and
  // size. A hint above the ring count is cut to the last ring.
  int64_t k = hint != 0 ? std::min(hint, rings) : 1;
  bool outside = false;
  int64_t cx, cy, dx, dy;
  for (;;) {
    cx = node.centerX() + int64_t(node.ringStepX()) * (k - 1);
    cy = node.centerY() + int64_t(node.ringStepY()) * (k - 1);
    dx = x - cx;
    dy = y - cy;
    setDirection(s, dx, dy, distanceAtLeastOne(dx, dy));
    if (hint != 0) {
      s.snapRingHint = 0;
      break;
    }
    // A measure of 256 lies exactly on the ellipse. The first ring that holds the point, with 4
    // units to spare, wins.
    if (ellipseMeasure(dx, dy, hw, hh, step * (k - 1) + 4) <= 256) break;
    if (k >= rings) {
      outside = true;
      break;
    }
    ++k;
  }
  // Measured again without the 4 units, so the point lands on the ring itself. The root is 16
  // times the relative distance: dx 30, dy 0 and half-width 20 give q 576, root 24 and 30 * 16 /
  // 24 = 20.
  u128 q = ellipseMeasure(dx, dy, hw, hh, step * (k - 1));
  // At the centre q is 0, and the root is a divisor below.
  if (q == 0) q = 1;
  const int64_t root = int64_t(sqrtRounded(q));
  x = narrow(cx + mulDivTrunc(dx, 16, root));
  y = narrow(cy + mulDivTrunc(dy, 16, root));
  return outside ? 0 : int(k);
}

}  // namespace

int snapNode(Editor& editor, Record node, int32_t& x, int32_t& y) {
  if (node.isTotemPole()) return snapTotemPole(editor, node, x, y);
  return snapConcentric(editor, node.centerX(), node.centerY(), halfOf(node.width()), node.ringCount(), x, y);
}

int snapRound(Editor& editor, Record element, int32_t& x, int32_t& y) {
  return snapConcentric(editor, element.centerX(), element.centerY(), halfOf(element.width()), element.ringCount(),
                        x, y);
}

int snapBox(Editor& editor, Record box, int32_t& x, int32_t& y) {
  const int64_t cx = box.centerX(), cy = box.centerY();
  const int64_t dx = x - cx, dy = y - cy;
  setDirection(editor.view.snap, dx, dy, distanceAtLeastOne(dx, dy));
  const int64_t hw = halfOf(box.width()), hh = halfOf(box.height());
  // The result is a corner, never a point along an edge; a point level with the centre goes to the
  // right or bottom.
  x = narrow(x >= cx ? cx + hw : cx - hw);
  y = narrow(y >= cy ? cy + hh : cy - hh);
  return 1;
}

int snapWire(Editor& editor, Record wire, int32_t& x, int32_t& y) {
  const int64_t mx = wire.centerX(), my = wire.centerY();
  const int64_t dx = x - mx, dy = y - my;
  const int64_t d = distanceAtLeastOne(dx, dy);
  setDirection(editor.view.snap, dx, dy, d);
  // Puts the point 4 units from the wire's middle towards where it was: dx 30, dy 40 gives offsets
  // 2 and 3 after truncation. A point exactly on the middle stays there.
  x = narrow(mx + 4 * dx / d);
  y = narrow(my + 4 * dy / d);
  return 0;
}

}  // namespace zuv
