// SPDX-License-Identifier: MIT
// Shared pieces of the small-element renderers.
#include "view/renderer_support.h"

#include "session/editor.h"

namespace zuv {

Box boxOf(Record e) {
  // The co-ordinates are widened before the sums, so the right and bottom edges of an element at
  // the far end of the range do not wrap.
  const int64_t x = e.x(), y = e.y();
  return {x, y, x + e.width(), y + e.height()};
}

HighlightRegion ellipseRegion(const Box& b) {
  return HighlightRegion::ellipse(narrow(b.left), narrow(b.top), narrow(b.right), narrow(b.bottom));
}

HighlightRegion rectangleRegion(const Box& b) {
  return HighlightRegion::rectangle(narrow(b.left), narrow(b.top), narrow(b.right), narrow(b.bottom));
}

void drawEllipse(Surface& s, const Box& b) {
  s.ellipse(narrow(b.left), narrow(b.top), narrow(b.right), narrow(b.bottom));
}

void drawRectangle(Surface& s, const Box& b) {
  s.rectangle(narrow(b.left), narrow(b.top), narrow(b.right), narrow(b.bottom));
}

void drawLine(Surface& s, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  s.moveTo(narrow(x1), narrow(y1));
  s.lineTo(narrow(x2), narrow(y2));
}

void drawLine(Surface& s, Point from, Point to) { drawLine(s, from.x, from.y, to.x, to.y); }

void drawFrame(Surface& s, const Box& b, int rectangles) {
  // Each rectangle is filled, so a larger one drawn later would cover the smaller. With 2 the
  // result is the box grown by 2 and the box itself; the one grown by 1 is left out.
  if (rectangles >= 2) drawRectangle(s, b.grown(2));
  if (rectangles >= 3) drawRectangle(s, b.grown(1));
  if (rectangles >= 1) drawRectangle(s, b);
}

Record ownerOf(PaintContext& ctx, Record element) { return ctx.db().resolveLink(element.ownerLink()); }

Point snapCentreOnto(PaintContext& ctx, Record element, Record owner, int ringHint) {
  // The hint is passed through the shared snap state and has to be set just before the snap; the
  // ring snaps clear it once used. A hint of 0 lets the point's distance choose the ring.
  ctx.editor.view.snap.snapRingHint = ringHint;
  int32_t x = element.centerX(), y = element.centerY();
  snapOnto(ctx.editor, owner, x, y);
  return {x, y};
}

std::string_view typeNameOf(DiagramDatabase& db, Record e) {
  // The high four bits are ignored: 0x13 gives primitive type 3, and 0x2F gives 15, the structure
  // case.
  const uint8_t index = e.dataTypeIndex() & 0x0F;
  if (index == 15) return db.structureType(e.referenceKind() & 0x0F);
  return db.primitiveType(index);
}

}  // namespace zuv
