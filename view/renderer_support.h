// SPDX-License-Identifier: MIT
// Small pieces shared by the wire, data, text-element and icon renderers: boxes grown
// and shrunk, frames, lines between points, the owner of an element, the centre snapped
// onto it, and the type names shown on data elements.
#pragma once

#include <cstdint>
#include <string_view>

#include "database/diagram_database.h"
#include "platform/surface.h"
#include "view/integer_math.h"
#include "view/paint_context.h"

namespace zuv {

// A box (left, top, right, bottom) in wide arithmetic, narrowed when drawn.
struct Box {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  Box grown(int64_t n) const { return {left - n, top - n, right + n, bottom + n}; }
};

// The element's box: (x, y) to (x + width, y + height).
Box boxOf(Record element);

// The highlight region of a box: its ellipse or its rectangle.
HighlightRegion ellipseRegion(const Box& b);
HighlightRegion rectangleRegion(const Box& b);

void drawEllipse(Surface& s, const Box& b);
void drawRectangle(Surface& s, const Box& b);
void drawLine(Surface& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2);
void drawLine(Surface& s, Point from, Point to);

// Frames of one, two or three rectangles: the box grown by 2, by 1 (three only) and the
// box itself, outermost first, each filled with the current brush.
void drawFrame(Surface& s, const Box& b, int rectangles);

// The element's owner, or none.
Record ownerOf(PaintContext& ctx, Record element);

// A copy of the element's centre snapped onto the owner, with the given ring hint.
Point snapCentreOnto(PaintContext& ctx, Record element, Record owner, int ringHint);

// The type name of a simple variable or hardware element: the primitive type of the low
// four bits of dataTypeIndex, or for 15 the structure type named by referenceKind.
std::string_view typeNameOf(DiagramDatabase& db, Record element);

}  // namespace zuv
