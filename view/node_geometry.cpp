// SPDX-License-Identifier: MIT
// Ring geometry of nodes.
#include "view/node_geometry.h"

#include "view/integer_math.h"

namespace zuv {

// Computes ring positions in 64 bits, so offsets from large steps do not overflow; ringBox builds
// its edges on them and narrows only the final results.
RingCentre ringCentre(Record node, int k) {
  return {node.centerX() + int64_t(node.ringStepX()) * (k - 1), node.centerY() + int64_t(node.ringStepY()) * (k - 1)};
}

RingBox ringBox(Record node, int k) {
  if (!node.isTotemPole()) {
    // Ring 1 gives d = 0, the node's own box; ring 3 gives d = 16, making a 32-wide box 64 wide.
    const int64_t d = 8 * int64_t(k - 1);
    const int64_t x = node.x(), y = node.y();
    return {narrow(x - d), narrow(y - d), narrow(x + node.width() + d), narrow(y + node.height() + d)};
  }
  const RingCentre c = ringCentre(node, k);
  const int64_t grow = int64_t(node.ringRadiusStep()) * (k - 1);
  const int64_t hw = halfOf(node.width()) + grow, hh = halfOf(node.height()) + grow;
  return {narrow(c.x - hw), narrow(c.y - hh), narrow(c.x + hw), narrow(c.y + hh)};
}

}  // namespace zuv
