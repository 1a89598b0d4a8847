// SPDX-License-Identifier: MIT
// The paint driver: serves a paint request on the canvas surface according to the redraw
// protocol (erase pass, draw pass or full repaint), and the partial-redraw lists.
#pragma once

#include <cstdint>
#include <string>

#include "database/diagram_database.h"
#include "session/repaint.h"

namespace zuv {

struct Editor;
struct PaintContext;
class Surface;

// The window's paint message. The surface is the persistent canvas picture (and its frame
// strip); a full repaint requested with erase expects the canvas cleared to white first.
// While paintSuppressed is set nothing is drawn and the redraw state is kept.
void paintDiagram(Editor& editor, Surface& surface);

// scheduleErase and scheduleDraw: session/repaint.h, included here for the renderers.

// The visibility test: the element's position, a wire's end, or a totem pole's last ring
// lies inside the view grown by half its size on every side.
bool isElementNearView(const Editor& editor, Record element);

// The per-element step of every pass and of printing: skips free records and the free
// marker type, selects the element's font and calls its draw operation.
void drawElement(PaintContext& ctx, Record element);

// One co-ordinate of the read-out: "X=" or "Y=" and the value right-aligned in 7
// characters; a value negative as a 16-bit number is shown by its magnitude, in red.
struct PointerReadout {
  std::string text;
  bool negative = false;
};
PointerReadout pointerReadout(int32_t value, const char* prefix);

// The pointer co-ordinate read-out in the window frame: "X=" and "Y=" with the world
// position, a negative value in red.
void drawPointerReadout(Surface& frame, int32_t x, int32_t y);

}  // namespace zuv
