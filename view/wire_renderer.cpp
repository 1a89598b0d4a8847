// SPDX-License-Identifier: MIT
// The wire's draw operation: the white-space band, the execution level and its colour,
// the midpoint circle and inter-task marks, parameter texts, both ends snapped again onto
// their elements, the end figures and the 7-point curve.

#include "view/wire_renderer.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "database/record_flags.h"
#include "session/editor.h"
#include "view/execution_levels.h"
#include "view/integer_math.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"
#include "view/renderer_support.h"

namespace zuv {

namespace {

Point at(int64_t x, int64_t y) { return {narrow(x), narrow(y)}; }

void moveTo(Surface& s, Point p) { s.moveTo(p.x, p.y); }

void linesTo(Surface& s, std::initializer_list<Point> points) {
  for (const Point& p : points) s.lineTo(p.x, p.y);
}

// The arrow of a hardware wire and of a hardware interface accessed by a normal function:
// a slanted head reaching 25 units out, then the stub to the curve.
void slantedArrow(Surface& s, const WireEndGeometry& g) {
  linesTo(s, {g.a1, g.b2, g.b1, g.c});
  moveTo(s, g.e);
  linesTo(s, {g.t});
}

// Direction from a free end towards the curve's next point, times 100: the end marks of
// an end without an element point along the curve.
void aimFreeEnd(Editor& editor, Point end, Point towards) {
  const int64_t dx = int64_t(towards.x) - end.x, dy = int64_t(towards.y) - end.y;
  const int64_t d = distanceAtLeastOne(dx, dy);
  editor.view.snap.snapDirX = narrow(dx * 100 / d);
  editor.view.snap.snapDirY = narrow(dy * 100 / d);
}

// The wire's points as stored; written back only outside the erase pass.
struct WirePoints {
  Point start, bend1, middle, bend3, end;
  static WirePoints of(Record w) {
    return {{w.x(), w.y()},
            {w.wirePoint1X(), w.wirePoint1Y()},
            {w.centerX(), w.centerY()},
            {w.wirePoint3X(), w.wirePoint3Y()},
            {w.width(), w.height()}};
  }
};

// The curve of the last draw: its cached end and control points with the current bends.
std::array<Point, 7> cachedCurve(Record w, const WirePoints& p) {
  return {Point{w.wireCurveStartX(), w.wireCurveStartY()}, Point{w.wireCurveCtl1X(), w.wireCurveCtl1Y()}, p.bend1,
          p.middle, p.bend3, Point{w.wireCurveCtl2X(), w.wireCurveCtl2Y()},
          Point{w.wireCurveEndX(), w.wireCurveEndY()}};
}

// A cache that was never drawn reads all zero (a wire made outside the editor).
bool cacheUnbuilt(Record w) {
  return !(w.wireCurveStartX() | w.wireCurveStartY() | w.wireCurveCtl1X() | w.wireCurveCtl1Y() | w.wireCurveCtl2X() |
           w.wireCurveCtl2Y() | w.wireCurveEndX() | w.wireCurveEndY());
}

// An end on an element is snapped onto it again (without a ring hint) and its ring
// number refreshed; a free end keeps its point.
void snapEnd(PaintContext& ctx, Record element, Point& point, uint8_t& ring) {
  if (!element) return;
  ctx.editor.view.snap.snapRingHint = 0;
  ring = uint8_t(snapOnto(ctx.editor, element, point.x, point.y));
}

// Both ends snapped onto their elements as the draw snaps them (a free end aimed along
// the curve), with the ring numbers and the figures around each end.
struct SnappedEnds {
  WirePoints p;
  uint8_t startRing, endRing;
  WireEndGeometry first, last;
};

SnappedEnds snapEnds(PaintContext& ctx, Record w, Record start, Record end) {
  const SnapState& dir = ctx.editor.view.snap;
  SnappedEnds s{WirePoints::of(w), w.ringNumber(), w.endRingNumber(), {}, {}};
  snapEnd(ctx, start, s.p.start, s.startRing);
  if (!start) aimFreeEnd(ctx.editor, s.p.start, s.p.bend1);
  s.first = wireEndGeometry(s.p.start, dir.snapDirX, dir.snapDirY);
  snapEnd(ctx, end, s.p.end, s.endRing);
  if (!end) aimFreeEnd(ctx.editor, s.p.end, s.p.bend3);
  s.last = wireEndGeometry(s.p.end, dir.snapDirX, dir.snapDirY);
  return s;
}

void storeCurveCache(Record w, const SnappedEnds& s) {
  w.setWireCurveStartX(s.first.t.x), w.setWireCurveStartY(s.first.t.y);
  w.setWireCurveCtl1X(s.first.c.x), w.setWireCurveCtl1Y(s.first.c.y);
  w.setWireCurveCtl2X(s.last.c.x), w.setWireCurveCtl2Y(s.last.c.y);
  w.setWireCurveEndX(s.last.t.x), w.setWireCurveEndY(s.last.t.y);
}

// The snapped end points and their ring numbers, as every draw outside the erase pass
// stores them.
void storeEnds(PaintContext& ctx, Record w, const WirePoints& p, uint8_t startRing, uint8_t endRing) {
  const bool ringOneEndChanged = (w.endRingNumber() == 1) != (endRing == 1) && isExecutionFlowWire(w);
  w.setX(p.start.x), w.setY(p.start.y), w.setRingNumber(startRing);
  w.setWidth(p.end.x), w.setHeight(p.end.y), w.setEndRingNumber(endRing);
  // The walks of the level propagation follow ring-1 ends.
  if (ringOneEndChanged) ctx.wireStepChanged(w);
}

// Builds an unbuilt cache from the snaps the draw is about to make, so the white band is
// drawn along the wire and not along a curve from the origin. The draw snaps the same
// stored points again and stores the same points.
void buildCurveCache(PaintContext& ctx, Record w, Record start, Record end) {
  storeCurveCache(w, snapEnds(ctx, w, start, end));
}

void requestPass(Editor& editor, int pass) {
  if (editor.redraw.nextRedrawState < pass) editor.redraw.nextRedrawState = pass;
}

// The level of an execution-flow wire; a wire being placed asks for draw passes of its
// own and hands nothing on.
uint8_t wireLevel(PaintContext& ctx, Record w, Record start, Record end, bool placing) {
  if (!placing || !end || w.cycleMark() || start == end) return handOnLevel(ctx, w, start, end);
  const uint8_t level = uint8_t(start.flowLevel() + w.ringNumber() - 1);
  w.setFlowLevel(level);
  scheduleDraw(ctx.editor, w);
  requestPass(ctx.editor, REDRAW_DRAW);
  return level;
}

void drawMidpoint(PaintContext& ctx, Record w, Point m) {
  Surface& s = ctx.surface;
  auto circle = [&](int64_t r) { drawEllipse(s, Box{m.x - r, m.y - r, m.x + r, m.y + r}); };
  circle(2);
  if (w.interThread()) {
    circle(4);
    circle(3);
    circle(1);
    FontGuard tag(s, ctx.res.fontTag);
    s.text(narrow(int64_t(m.x) + 5), narrow(int64_t(m.y) - 8), "inter-task");
  }
  if (ctx.erasePass()) circle(8);
}

void drawParameters(PaintContext& ctx, Record w, Point m) {
  if ((w.status() & kStatusDisplay) != kStatusSyncWireDisplayParams) return;
  const int64_t x = int64_t(m.x) - 10 + w.labelOffsetX(), y = int64_t(m.y) - 17 + w.labelOffsetY();
  drawTextLimited(ctx.surface, narrow(x), narrow(y), w.wirePassedParams(), 190);
  drawTextLimited(ctx.surface, narrow(x), narrow(y + 18), w.wireReturnParam(), 62);
}

void drawBendMarks(Surface& s, const WirePoints& p) {
  for (const Point& b : {p.bend1, p.bend3})
    drawEllipse(s, Box{int64_t(b.x) - 1, int64_t(b.y) - 1, int64_t(b.x) + 2, int64_t(b.y) + 2});
}

}  // namespace

WireEndGeometry wireEndGeometry(Point end, int32_t ux, int32_t uy) {
  const int64_t ex = end.x, ey = end.y;
  WireEndGeometry g;
  g.e = end;
  g.t = at(ex + (ux >> 4), ey + (uy >> 4));
  g.c = at(ex + (ux >> 2), ey + (uy >> 2));
  g.a1 = at(ex - (uy >> 5) + (ux >> 4), ey + (uy >> 4) + (ux >> 5));
  g.a2 = at(ex + (uy >> 5) + (ux >> 4), ey + (uy >> 4) - (ux >> 5));
  g.b1 = at(ex - (uy >> 4) + (ux >> 3), ey + (uy >> 3) + (ux >> 4));
  g.b2 = at(ex + (uy >> 4) + (ux >> 3), ey + (uy >> 3) - (ux >> 4));
  g.s = at(ex + (ux >> 3), ey + (uy >> 3));
  return g;
}

WireEnd drawWireStart(PaintContext& ctx, int32_t x, int32_t y, Record wire) {
  Surface& s = ctx.surface;
  const SnapState& dir = ctx.editor.view.snap;
  const WireEndGeometry g = wireEndGeometry({x, y}, dir.snapDirX, dir.snapDirY);
  moveTo(s, g.e);
  switch (wire.elementType()) {
    case ET_SYNC_WIRE_2WAY:
    case ET_SYNC_WIRE_2WAY_B: linesTo(s, {g.a2, g.a1, g.e}); break;
    case ET_SIGNAL_WIRE_2WAY:
      linesTo(s, {g.a2});
      moveTo(s, g.a1);
      linesTo(s, {g.e, g.t});
      break;
    default: linesTo(s, {g.t}); break;
  }
  if (!ctx.erasePass()) {
    wire.setWireCurveStartX(g.t.x), wire.setWireCurveStartY(g.t.y);
    wire.setWireCurveCtl1X(g.c.x), wire.setWireCurveCtl1Y(g.c.y);
  }
  return {g.t, g.c};
}

WireEnd drawWireEnd(PaintContext& ctx, int32_t x, int32_t y, Record element) {
  Surface& s = ctx.surface;
  const SnapState& dir = ctx.editor.view.snap;
  const WireEndGeometry g = wireEndGeometry({x, y}, dir.snapDirX, dir.snapDirY);
  moveTo(s, g.e);
  switch (element.elementType()) {
    case ET_SYNC_WIRE:
    case ET_SYNC_WIRE_2WAY:
    case ET_SYNC_WIRE_2WAY_B:
      linesTo(s, {g.a2, g.a1, g.e});
      moveTo(s, g.t);
      break;
    case ET_SIGNAL_WIRE:
    case ET_SIGNAL_WIRE_2WAY:
      linesTo(s, {g.a2});
      moveTo(s, g.a1);
      linesTo(s, {g.e, g.t});
      break;
    case ET_HARDWARE_WIRE: slantedArrow(s, g); break;
    case ET_MUTEX_WIRE: linesTo(s, {g.s, g.b1, g.c, g.b2, g.s}); break;
    case ET_HARDWARE:
    case ET_SHARED_HARDWARE:
      if (element.functionKind() == 1) slantedArrow(s, g);
      return {g.t, g.c};
    default: linesTo(s, {g.t}); break;
  }
  if (element.isWire() && !ctx.erasePass()) {
    element.setWireCurveCtl2X(g.c.x), element.setWireCurveCtl2Y(g.c.y);
    element.setWireCurveEndX(g.t.x), element.setWireCurveEndY(g.t.y);
  }
  return {g.t, g.c};
}

void drawWire(PaintContext& ctx, Record w) {
  Surface& s = ctx.surface;
  Editor& editor = ctx.editor;
  const bool erase = ctx.erasePass();
  const int mode = ctx.editModeFor(w);
  const bool following = mode == EM_NEW_FOLLOWING, placing = mode == EM_NEW_PLACING;
  const Record start = ctx.db().resolveLink(w.ownerLink()), end = ctx.db().resolveLink(w.targetLink());
  WirePoints p = WirePoints::of(w);
  PenRestorer restorePen(s);

  bool levels = true;
  if (ctx.whiteSpace()) {
    if (following || (placing && !end)) {
      levels = false;
    } else if (!placing) {
      if (!erase && cacheUnbuilt(w)) buildCurveCache(ctx, w, start, end);
      PenGuard band(s, ctx.res.penWideWhite);
      s.bezier(cachedCurve(w, p));
    }
  }
  if (levels && !erase && start && isExecutionFlowWire(w)) {
    const uint8_t level = wireLevel(ctx, w, start, end, placing);
    if (ctx.colorCodedRings()) s.selectPen(ctx.res.ringPen(level));
  }

  drawMidpoint(ctx, w, p.middle);
  if (following) return;
  applyHighlightRule(ctx, w,
                     HighlightRegion::ellipse(narrow(int64_t(p.middle.x) - 7), narrow(int64_t(p.middle.y) - 7),
                                              narrow(int64_t(p.middle.x) + 7), narrow(int64_t(p.middle.y) + 7)));
  drawParameters(ctx, w, p.middle);
  if (erase && (editor.edit.wirePartHit == WP_START || editor.edit.wirePartHit == WP_END)) s.bezier(cachedCurve(w, p));

  uint8_t startRing = w.ringNumber(), endRing = w.endRingNumber();
  snapEnd(ctx, start, p.start, startRing);
  if (placing) {
    // The end follows the pointer: the bends are spread evenly between the two ends.
    const int64_t sx = p.start.x, sy = p.start.y, ex = p.end.x, ey = p.end.y;
    const int64_t mx = ex + ((sx - ex) >> 1), my = ey + ((sy - ey) >> 1);
    p.middle = at(mx, my);
    p.bend1 = at(mx + ((sx - mx) >> 1), my + ((sy - my) >> 1));
    p.bend3 = at(mx + ((ex - mx) >> 1), my + ((ey - my) >> 1));
  }
  if (!start) aimFreeEnd(editor, p.start, p.bend1);
  const WireEnd first = drawWireStart(ctx, p.start.x, p.start.y, w);
  snapEnd(ctx, end, p.end, endRing);
  if (!end) aimFreeEnd(editor, p.end, p.bend3);
  const WireEnd last = drawWireEnd(ctx, p.end.x, p.end.y, w);
  s.bezier({first.curveEnd, first.control, p.bend1, p.middle, p.bend3, last.control, last.curveEnd});

  if (!erase) {
    storeEnds(ctx, w, p, startRing, endRing);
    if (placing) {
      w.setWirePoint1X(p.bend1.x), w.setWirePoint1Y(p.bend1.y);
      w.setCenterX(p.middle.x), w.setCenterY(p.middle.y);
      w.setWirePoint3X(p.bend3.x), w.setWirePoint3Y(p.bend3.y);
    }
  }
  if (erase || (editor.edit.selectedElement && editor.edit.selectedElement == w)) drawBendMarks(s, p);
}

bool resnapWire(PaintContext& ctx, Record w) {
  const Record start = ctx.db().resolveLink(w.ownerLink()), end = ctx.db().resolveLink(w.targetLink());
  // The bytes that hold what a draw stores: the start point (offset 36) to the curve
  // cache's last field (offset 124).
  constexpr size_t kFrom = 36, kSize = 128 - 36;
  std::array<uint8_t, kSize> before;
  std::memcpy(before.data(), w.data() + kFrom, kSize);
  const SnappedEnds s = snapEnds(ctx, w, start, end);
  storeCurveCache(w, s);
  storeEnds(ctx, w, s.p, s.startRing, s.endRing);
  return std::memcmp(before.data(), w.data() + kFrom, kSize) != 0;
}

}  // namespace zuv
