// SPDX-License-Identifier: MIT
// The draw operations of comments, conditions and actions: the dot, the "?", "??", "!"
// and "!!" marks drawn bold on the side of the node the element sits on, the text beside
// it (right-aligned on the left side), the white-space band, the colour of the ring and
// the line to the ring of the owner.
#include "view/text_element_renderer.h"

#include <optional>
#include <span>

#include "database/record_flags.h"
#include "session/editor.h"
#include "view/paint_context.h"
#include "view/renderer_support.h"

namespace zuv {

namespace {

// The dot of the element; the erase pass also wipes the highlight around it.
void drawDot(PaintContext& ctx, Record e) {
  const Box box = boxOf(e);
  drawEllipse(ctx.surface, box);
  if (ctx.erasePass()) drawEllipse(ctx.surface, box.grown(6));
}

void applyDotHighlight(PaintContext& ctx, Record e) { applyHighlightRule(ctx, e, ellipseRegion(boxOf(e).grown(5))); }

Point centreOf(Record e) { return {e.centerX(), e.centerY()}; }

// The owner's left edge lies right of the element's right edge. A concentric owner
// without a ring step gets the default 8 first, as its renderer does.
bool isLeftOfOwner(Record e, Record owner, uint8_t ring) {
  if (!owner) return false;
  int64_t left;
  if (owner.isTotemPole()) {
    left = int64_t(owner.x()) - int64_t(owner.ringRadiusStep()) * (int64_t(ring) - 1);
  } else {
    if (owner.ringRadiusStep() == 0) owner.setRingRadiusStep(8);
    left = int64_t(owner.x()) - int64_t(owner.ringRadiusStep()) * (int64_t(owner.ringCount()) - 1);
  }
  return left > int64_t(e.x()) + e.width();
}

// One mark character drawn at two x positions one unit apart (relative to the box's
// right edge) for a bold look.
struct MarkStroke {
  char glyph;
  int8_t first, second;
};

constexpr MarkStroke kIfRight[] = {{'?', -1, 0}};
constexpr MarkStroke kIfLeft[] = {{'?', -13, -12}};
constexpr MarkStroke kWhileRight[] = {{'?', -2, -3}, {'?', 2, 1}};
constexpr MarkStroke kWhileLeft[] = {{'?', -14, -15}, {'?', -10, -11}};
constexpr MarkStroke kActionRight[] = {{'!', 0, 1}};
constexpr MarkStroke kActionLeft[] = {{'!', -12, -11}};
constexpr MarkStroke kExitRight[] = {{'!', 0, -1}, {'!', 4, 3}};
constexpr MarkStroke kExitLeft[] = {{'!', -12, -13}, {'!', -8, -9}};

std::span<const MarkStroke> marksOf(Record e, bool left) {
  if (e.elementType() == ET_ACTION) {
    if (e.exitAfterAction()) return left ? std::span(kExitLeft) : std::span(kExitRight);
    return left ? std::span(kActionLeft) : std::span(kActionRight);
  }
  switch (e.conditionKind()) {
    case 1: return left ? std::span(kIfLeft) : std::span(kIfRight);
    case 2: return left ? std::span(kWhileLeft) : std::span(kWhileRight);
    default: return {};
  }
}

void drawMarks(PaintContext& ctx, Record e, bool left) {
  Surface& s = ctx.surface;
  FontGuard font(s, ctx.res.fontX15);
  const int64_t right = int64_t(e.x()) + e.width(), y = int64_t(e.y()) - 8;
  for (const MarkStroke& m : marksOf(e, left)) {
    const std::string_view glyph(&m.glyph, 1);
    s.text(narrow(right + m.first), narrow(y), glyph);
    s.text(narrow(right + m.second), narrow(y), glyph);
  }
}

// Conditions and actions share everything but their marks and their text anchor: the
// text starts 12 (condition) or 10 (action) right of the centre, and on the left side
// of the node ends 23 or 22 units left of that anchor.
void drawRingElement(PaintContext& ctx, Record e, int32_t anchorDx, int32_t leftGap) {
  Surface& s = ctx.surface;
  const Record owner = ownerOf(ctx, e);
  const uint8_t ring = e.ringNumber();
  PenRestorer restorePen(s);
  if (owner && ctx.whiteSpace() && ring < owner.ringCount()) {
    const Point outer = snapCentreOnto(ctx, e, owner, ring + 1);
    PenGuard band(s, ctx.res.penWideWhite);
    drawLine(s, centreOf(e), outer);
  }
  if (owner && ctx.colorCodedRings() && !ctx.erasePass()) {
    const uint8_t level = uint8_t(owner.flowLevel() + ring - 1);
    e.setFlowLevel(level);
    s.selectPen(ctx.res.ringPen(level));
  }
  drawDot(ctx, e);
  const bool left = isLeftOfOwner(e, owner, ring);
  drawMarks(ctx, e, left);
  applyDotHighlight(ctx, e);
  if ((e.status() & kStatusDisplay) == kStatusTextElementDisplay) {
    const int64_t ax = int64_t(e.centerX()) + anchorDx + e.labelOffsetX();
    const int64_t ay = int64_t(e.centerY()) - 9 + e.labelOffsetY();
    if (left)
      s.multiLineText(narrow(ax - leftGap), narrow(ay), e.elementText(), TextAlign::Right);
    else
      s.multiLineText(narrow(ax), narrow(ay), e.elementText(), TextAlign::Left);
  }
  if (owner) drawLine(s, centreOf(e), snapCentreOnto(ctx, e, owner, ring));
}

}  // namespace

void drawComment(PaintContext& ctx, Record e) {
  drawDot(ctx, e);
  applyDotHighlight(ctx, e);
  if ((e.status() & kStatusDisplay) == kStatusTextElementDisplay) {
    const int64_t x = int64_t(e.centerX()) + 2 + e.labelOffsetX(), y = int64_t(e.centerY()) - 11 + e.labelOffsetY();
    ctx.surface.multiLineText(narrow(x), narrow(y), e.elementText(), TextAlign::Left);
    if (!ctx.erasePass()) {
      const Size size = ctx.surface.measureMultiLineText(e.elementText());
      ctx.editor.view.commentTexts[e.link()] = {x, y, x + size.width, y + size.height};
    }
  }
  if (const Record owner = ownerOf(ctx, e))
    drawLine(ctx.surface, centreOf(e), snapCentreOnto(ctx, e, owner, isSteppedNode(owner) ? 1 : 0));
}

void drawCondition(PaintContext& ctx, Record e) { drawRingElement(ctx, e, 12, 23); }

void drawAction(PaintContext& ctx, Record e) { drawRingElement(ctx, e, 10, 22); }

}  // namespace zuv
