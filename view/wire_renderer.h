// SPDX-License-Identifier: MIT
// The wire renderer: the wire's draw operation, the points around a snapped end and the marks
// drawn there by each wire type. The hardware-interface renderer draws its arrow with
// drawWireEnd too.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"
#include "platform/surface.h"

namespace zuv {

struct PaintContext;

void drawWire(PaintContext& ctx, Record wire);

// The points around an end point E, from the outward direction u (times 100) left by
// the snap onto the end's ring; shifts are arithmetic.
struct WireEndGeometry {
  Point e;   // the end point on the ring
  Point t;   // curve end, E + u/16
  Point c;   // curve control, E + u/4
  Point a1;  // arrowhead corners, 6 out and 3 to either side
  Point a2;
  Point b1;  // 12 out and 6 to either side
  Point b2;
  Point s;   // the diamond's inner corner, E + u/8
};
WireEndGeometry wireEndGeometry(Point end, int32_t dirX, int32_t dirY);

// The two curve points an end contributes: the curve's end (T) and its control (C).
struct WireEnd {
  Point curveEnd;
  Point control;
};

// Draw the marks of the start or the end at (x, y) with the current pen, in the
// direction of the last snap, and return that end's curve points. Outside the erase
// pass a wire stores them in its curve cache; a hardware-interface element (end only)
// draws the slanted arrow when it is accessed by a normal function and stores nothing.
WireEnd drawWireStart(PaintContext& ctx, int32_t x, int32_t y, Record wire);
WireEnd drawWireEnd(PaintContext& ctx, int32_t x, int32_t y, Record element);

// What drawing a wire that is not in motion stores besides its level, without drawing:
// both ends snapped again onto their elements, their ring numbers and the curve cache.
// False when that changed nothing.
bool resnapWire(PaintContext& ctx, Record wire);

}  // namespace zuv
