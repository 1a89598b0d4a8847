// SPDX-License-Identifier: MIT
// The node's draw operation: rings (nested or stacked, optionally colour-coded), the fill
// that marks a function, the command cross, label, totem-pole numbers and connectors, the
// owner line, tags and the clone markers.
#include "view/node_renderer.h"

#include <string>

#include "database/record_flags.h"
#include "session/editor.h"
#include "view/clone_wire_index.h"
#include "view/integer_math.h"
#include "view/node_geometry.h"
#include "view/paint_context.h"

namespace zuv {

namespace {

constexpr Color kFunctionGrey = rgb(192, 192, 192);

void drawRings(PaintContext& ctx, Record node) {
  for (int k = node.ringCount(); k >= 1; --k) {
    const RingBox b = ringBox(node, k);
    ctx.surface.ellipse(b.left, b.top, b.right, b.bottom);
  }
}

void drawColorCodedRings(PaintContext& ctx, Record node) {
  for (int k = node.ringCount(); k >= 1; --k) {
    ctx.surface.selectPen(ctx.res.ringPen(unsigned(node.flowLevel() + k - 1) & 0xFF));
    const RingBox b = ringBox(node, k);
    ctx.surface.ellipse(b.left, b.top, b.right, b.bottom);
  }
}

// The inner ellipse of ring 1: filled with the node's colour, or doubled for in-line
// code; a function without fill gets the light grey fill stored in its record.
void applyFillRule(PaintContext& ctx, Record node) {
  Surface& s = ctx.surface;
  const int32_t l = narrow(int64_t(node.x()) + 1), t = narrow(int64_t(node.y()) + 1);
  const int32_t r = narrow(int64_t(node.x()) + node.width() - 1), b = narrow(int64_t(node.y()) + node.height() - 1);
  if (!(node.styleFlags() & kStyleFill)) {
    if (node.functionKind() == 0) {
      s.ellipse(l, t, r, b);
      return;
    }
    node.setColor(kFunctionGrey);
    node.setStyleFlags(node.styleFlags() | 0x04);
  }
  BrushGuard fill(s, Brush::solid(node.color()));
  s.ellipse(l, t, r, b);
}

void drawCommandCross(PaintContext& ctx, Record node) {
  Surface& s = ctx.surface;
  const int64_t x = node.x(), y = node.y(), r = x + node.width(), b = y + node.height();
  auto diagonals = [&](int64_t inset) {
    s.moveTo(narrow(x + inset), narrow(y + inset));
    s.lineTo(narrow(r - inset), narrow(b - inset));
    s.moveTo(narrow(x + inset), narrow(b - inset));
    s.lineTo(narrow(r - inset), narrow(y + inset));
  };
  {
    PenGuard white(s, ctx.res.penWideWhite);
    diagonals(0);
  }
  diagonals(6);
}

// Where the label's text starts, when the node shows one.
struct LabelPlace {
  bool shown;
  int64_t x, y;
};

LabelPlace labelPlace(Record node) {
  const uint8_t shown = node.status() & kStatusDisplay;
  int64_t lx = int64_t(node.x()) + 34 + node.labelOffsetX();
  if (!node.isTotemPole()) lx += 8 * (int64_t(node.ringCount()) - 1);
  const int64_t ly = int64_t(node.y()) + (node.height() >> 1) - 8 + node.labelOffsetY();
  return {shown == kStatusNodeDisplayName || shown == kStatusNodeDisplayFilespec, lx, ly};
}

void drawLabel(PaintContext& ctx, Record node) {
  const uint8_t shown = node.status() & kStatusDisplay;
  const auto [visible, lx, ly] = labelPlace(node);
  if (!visible) return;
  if (shown == kStatusNodeDisplayName)
    drawTextLimited(ctx.surface, narrow(lx), narrow(ly), node.label(), 62);
  else
    drawTextLimited(ctx.surface, narrow(lx), narrow(ly), node.filespec(), 125);
}

// The last two characters of the decimal formatter's blank-padded field for k.
std::string_view lastTwoDigits(int k) {
  static char text[2];
  text[0] = k >= 10 ? char('0' + (k / 10) % 10) : ' ';
  text[1] = char('0' + k % 10);
  return {text, 2};
}

void drawTotemNumbers(PaintContext& ctx, Record node) {
  Surface& s = ctx.surface;
  BrushGuard brush(s, ctx.erasePass() ? s.brush() : Brush::solid(kBlack));
  const int64_t h2 = halfOf(node.height()), stepY = node.ringStepY(), height = node.height();
  for (int k = node.ringCount(); k >= 2; --k) {
    const RingCentre c = ringCentre(node, k);
    s.text(narrow(c.x - 11), narrow(c.y - 6), lastTwoDigits(k));
    if (stepY < 0)
      s.rectangle(narrow(c.x - 4), narrow(c.y + h2), narrow(c.x + 4), narrow(c.y + h2 - stepY - height));
    else
      s.rectangle(narrow(c.x - 4), narrow(c.y - stepY + h2), narrow(c.x + 4), narrow(c.y - h2));
  }
}

void drawOwnerLineOfNode(PaintContext& ctx, Record node) {
  Record owner = ctx.db().resolveLink(node.ownerLink());
  if (!owner) return;
  const int hint = owner.elementType() == ET_NODE && owner.isTotemPole() ? 1 : 0;
  drawOwnerLine(ctx, snapOwnerLine(ctx, node, owner, hint), true);
}

void drawTags(PaintContext& ctx, Record node) {
  Surface& s = ctx.surface;
  const Font& tagFont = ctx.res.fontTag;
  FontGuard tag(s, tagFont);
  const int64_t cx = node.centerX(), cy = node.centerY();
  const uint8_t kind = node.functionKind();
  if (kind == 2 || kind == 3) s.text(narrow(cx - 10), narrow(cy - 1), kind == 2 ? "ISR" : "API");
  const uint8_t visibility = node.nodeVisibility();
  if (visibility != 4 && visibility != 6) return;
  const std::string_view text = visibility == 4 ? "public" : "extern";
  const int64_t tx = cx - 14, ty = cy - 11;
  // The tag's place leaves it 2 units before the label of a node 32 wide, which reads as
  // one word ("publictimer_isr"): the tag is set smaller until it ends kTagGap before a
  // label on its rows, so the label stays where it is and a space shows between them at
  // every zoom (12 units gives 11, which also keeps the tag inside ring 1).
  constexpr int64_t kTagGap = 5;
  constexpr int32_t kSmallestTag = 6;
  const LabelPlace label = labelPlace(node);
  const int64_t labelHeight = ctx.res.elementFont(node.status()).height;
  if (label.shown && label.y < ty + tagFont.height && ty < label.y + labelHeight && label.x > tx) {
    Font fitted = tagFont;
    while (fitted.height > kSmallestTag && tx + s.measureMultiLineText(text).width + kTagGap > label.x) {
      --fitted.height;
      s.selectFont(fitted);
    }
  }
  s.text(narrow(tx), narrow(ty), text);
}

void drawMarker(Surface& s, int64_t px, int64_t py) {
  s.ellipse(narrow(px - 1), narrow(py - 1), narrow(px + 1), narrow(py + 1));
  s.ellipse(narrow(px - 2), narrow(py - 2), narrow(px + 2), narrow(py + 2));
}

// The master whose wires a clone marks; none for other nodes.
Record markedMaster(PaintContext& ctx, Record node) {
  if (node.ownerLink() == 0 || (node.kindFlags() & kKindDatatypeNode)) return {};
  return ctx.db().resolveLink(node.rootLink());
}

// Asks for the fields of a record (its first 128 bytes) to be fetched from memory.
void prefetchFields(Record r) {
  if (!r) return;
  const uint8_t* p = r.data();
  __builtin_prefetch(p);
  __builtin_prefetch(p + 64);
  __builtin_prefetch(p + 127);
}

// The owner line and the clone markers read records anywhere in the diagram: they are
// fetched while the rings are drawn.
void prefetchRelatives(PaintContext& ctx, Record node, bool moving) {
  prefetchFields(ctx.db().resolveLink(node.ownerLink()));
  if (moving) return;
  Record master = markedMaster(ctx, node);
  if (!master) return;
  prefetchFields(master);
  for (uint32_t link : ctx.wireIndex().wiresAt(master.link())) prefetchFields(ctx.db().resolveLink(link));
}

// Where wires meet ring 1 of the master node, shown on the clone at the same offset.
void drawCloneMarkers(PaintContext& ctx, Record node) {
  Record master = markedMaster(ctx, node);
  if (!master) return;
  const int64_t dx = int64_t(node.centerX()) - master.centerX(), dy = int64_t(node.centerY()) - master.centerY();
  for (uint32_t link : ctx.wireIndex().wiresAt(master.link())) {
    Record w = ctx.db().resolveLink(link);
    if (!w || w == node || w == master || !w.isInUse()) continue;
    if (w.ownerLink() == master.link()) {
      if (w.isWire() && w.ringNumber() == 1) drawMarker(ctx.surface, w.x() + dx, w.y() + dy);
    } else if (w.targetLink() == master.link()) {
      if (w.isWire() && w.endRingNumber() == 1) drawMarker(ctx.surface, w.width() + dx, w.height() + dy);
    }
  }
}

}  // namespace

void drawNode(PaintContext& ctx, Record node) {
  Surface& s = ctx.surface;
  const bool erase = ctx.erasePass();
  const bool moving = ctx.inMotion(node);
  const bool totem = node.isTotemPole();
  prefetchRelatives(ctx, node, moving);

  if (!totem && node.ringRadiusStep() == 0) node.setRingRadiusStep(8);
  if (ctx.colorCodedRings() && !erase) {
    PenRestorer restore(s);
    drawColorCodedRings(ctx, node);
    applyFillRule(ctx, node);
  } else {
    drawRings(ctx, node);
    if (!erase) applyFillRule(ctx, node);
  }

  if (!totem && (node.styleFlags() & kStyleAction) == kStyleCommandAction) drawCommandCross(ctx, node);

  const int64_t x = node.x(), y = node.y();
  applyHighlightRule(ctx, node,
                     HighlightRegion::ellipse(node.x(), node.y(), narrow(x + node.width()), narrow(y + node.height())));
  drawLabel(ctx, node);
  if (totem) drawTotemNumbers(ctx, node);
  drawOwnerLineOfNode(ctx, node);
  if (moving) return;
  drawTags(ctx, node);
  drawCloneMarkers(ctx, node);
}

}  // namespace zuv
