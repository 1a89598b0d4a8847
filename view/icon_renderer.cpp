// SPDX-License-Identifier: MIT
// The draw operations of the execution, text-file and make icons: a filled circle, a
// glyph of white-backed lines with small tag texts, the label and the line to the owner.
#include "view/icon_renderer.h"

#include <initializer_list>

#include "database/record_flags.h"
#include "session/editor.h"
#include "view/paint_context.h"
#include "view/renderer_support.h"

namespace zuv {

namespace {

struct Segment {
  int64_t x1, y1, x2, y2;
};

void drawSegments(Surface& s, std::initializer_list<Segment> segments) {
  for (const Segment& g : segments) drawLine(s, g.x1, g.y1, g.x2, g.y2);
}

// The glyph's segments in the wide white pen, then the lines of the pen that was current.
void drawWhiteBacked(PaintContext& ctx, std::initializer_list<Segment> backing, std::initializer_list<Segment> lines) {
  {
    PenGuard white(ctx.surface, ctx.res.penWideWhite);
    drawSegments(ctx.surface, backing);
  }
  drawSegments(ctx.surface, lines);
}

void drawTag(PaintContext& ctx, int64_t x, int64_t y, std::string_view text, size_t maxChars) {
  drawTextLimited(ctx.surface, narrow(x), narrow(y), text, maxChars);
}

// The circle filled with the icon's colour (the erase pass keeps its white brush), the
// glyph, the highlight, the label right of the circle and the owner line.
template <typename Glyph>
void drawIcon(PaintContext& ctx, Record icon, Glyph&& glyph) {
  Surface& s = ctx.surface;
  const Box box = boxOf(icon);
  if (ctx.erasePass()) {
    drawEllipse(s, box);
  } else {
    BrushGuard fill(s, Brush::solid(icon.color()));
    drawEllipse(s, box);
  }
  {
    FontGuard tag(s, ctx.res.fontTag);
    glyph(box);
  }
  applyHighlightRule(ctx, icon, ellipseRegion(box));
  const uint8_t shown = icon.status() & kStatusDisplay;
  const int64_t lx = box.left + 50 + 8 * (int64_t(icon.ringCount()) - 1) + icon.labelOffsetX();
  const int64_t ly = box.top + (icon.height() >> 1) - 8 + icon.labelOffsetY();
  if (shown == kStatusIconDisplayLabel) drawTextLimited(s, narrow(lx), narrow(ly), icon.label(), 62);
  if (shown == kStatusIconDisplayWorkingText) drawTextLimited(s, narrow(lx), narrow(ly), icon.filespec(), 125);
  if (const Record owner = ownerOf(ctx, icon))
    drawOwnerLine(ctx, snapOwnerLine(ctx, icon, owner, isSteppedNode(owner) ? 1 : 0), true);
}

}  // namespace

void drawExecIcon(PaintContext& ctx, Record icon) {
  drawIcon(ctx, icon, [&](const Box& b) {
    const int64_t x = b.left, y = b.top, r = b.right, bt = b.bottom;
    const Segment cross[] = {{x + 14, y + 14, r - 14, bt - 14}, {x + 14, bt - 14, r - 14, y + 14}};
    drawWhiteBacked(ctx, {cross[0], cross[1]}, {cross[0], cross[1]});
    drawTag(ctx, x + 14, y + 2, "win", 3);
    drawTag(ctx, x + 11, y + 16, "E    ec", 7);
  });
}

void drawTextFileIcon(PaintContext& ctx, Record icon) {
  const bool included = bool(ownerOf(ctx, icon));
  drawIcon(ctx, icon, [&](const Box& b) {
    if ((icon.styleFlags() & kStyleAction) != kStyleCustomFileAction) return;
    const int64_t x = b.left, y = b.top, r = b.right;
    const int64_t cx = icon.centerX(), cy = icon.centerY();
    if (included) {
      // "#include": the sign # with the word beside it.
      const Segment bar1{x + 15, y + 15, r - 15, y + 15}, bar2{x + 15, y + 25, r - 15, y + 25};
      drawWhiteBacked(ctx, {bar1, bar2, {x + 20, y + 12, x + 20, y + 30}, {x + 30, y + 12, x + 30, y + 30}},
                      {bar1, bar2, {x + 19, y + 12, x + 19, y + 30}, {x + 29, y + 12, x + 29, y + 30}});
      drawTag(ctx, cx - 15, cy + 4, "include", 7);
    } else {
      // The letter T, read with its tags as "text file".
      const Segment bar{x + 15, y + 15, r - 15, y + 15};
      drawWhiteBacked(ctx, {bar, {x + 25, y + 17, x + 25, y + 34}}, {bar, {x + 24, y + 16, x + 24, y + 34}});
      drawTag(ctx, cx + 3, cy - 2, "ext", 3);
      drawTag(ctx, cx - 11, cy + 8, "file", 4);
    }
  });
}

void drawMakeIcon(PaintContext& ctx, Record icon) {
  drawIcon(ctx, icon, [&](const Box& b) {
    {
      PenGuard white(ctx.surface, ctx.res.penWideWhite);
      BrushGuard hollow(ctx.surface, Brush::hollow());
      drawEllipse(ctx.surface, Box{b.left + 14, b.top + 14, b.right - 14, b.bottom - 14});
    }
    drawTag(ctx, b.left + 11, b.top + 4, "ZUV", 3);
    drawTag(ctx, b.left + 6, b.top + 16, "MAKE", 4);
  });
}

}  // namespace zuv
