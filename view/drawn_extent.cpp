// SPDX-License-Identifier: MIT
// The drawn extent of a diagram, from a surface that measures instead of drawing.
#include "view/drawn_extent.h"

#include <algorithm>

#include "platform/forwarding_surface.h"
#include "session/editor.h"
#include "session/view_state.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"
#include "view/view_transform.h"

namespace zuv {

void WorldBox::add(int64_t x, int64_t y) {
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

namespace {

// Keeps the pens, brushes and fonts of a real surface (for text metrics) at the identity
// mapping, and grows a box by everything drawn, in world units.
class ExtentSurface : public ForwardingSurface {
 public:
  ExtentSurface(WorldBox& box, Surface& metrics) : ForwardingSurface(metrics), box_(box), metrics_(metrics) {
    old_ = metrics_.mapping();
    metrics_.setMapping({});
  }
  ~ExtentSurface() override { metrics_.setMapping(old_); }
  ExtentSurface(const ExtentSurface&) = delete;
  ExtentSurface& operator=(const ExtentSurface&) = delete;

  // The renderers' mapping is not needed: everything is measured in world units.
  void setMapping(const SurfaceMapping&) override {}
  SurfaceMapping mapping() const override { return {}; }

  void ellipse(int32_t l, int32_t t, int32_t r, int32_t b) override { stroked(l, t, r, b); }
  void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { stroked(l, t, r, b); }
  void moveTo(int32_t x, int32_t y) override { at_ = {x, y}; }
  void lineTo(int32_t x, int32_t y) override {
    stroked(std::min(at_.x, x), std::min(at_.y, y), std::max(at_.x, x), std::max(at_.y, y));
    at_ = {x, y};
  }
  // The curve lies within its control points.
  void bezier(const std::array<Point, 7>& points) override {
    for (const Point& p : points) stroked(p.x, p.y, p.x, p.y);
  }
  void text(int32_t x, int32_t y, std::string_view text) override {
    const Size s = metrics_.measureMultiLineText(text);
    box_.add(x, y, int64_t(x) + s.width, int64_t(y) + s.height);
  }
  void multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) override {
    const Size s = metrics_.measureMultiLineText(text);
    const int64_t left = align == TextAlign::Right ? int64_t(x) - s.width : x;
    box_.add(left, y, left + s.width, int64_t(y) + s.height);
  }
  void invertEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override { box_.add(l, t, r, b); }
  void invertRectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { box_.add(l, t, r, b); }
  // The window frame is not part of the picture.
  void frameText(int32_t, int32_t, std::string_view, const FrameTextStyle&) override {}
  // Nothing is drawn on the metrics surface, so it keeps no batch.
  void beginBatch() override {}
  void endBatch() override {}

 private:
  // A shape with the current pen's width around its outline.
  void stroked(int64_t l, int64_t t, int64_t r, int64_t b) {
    const int64_t half = (std::max<int32_t>(1, metrics_.pen().width) + 1) / 2;
    box_.add(l - half, t - half, r + half, b + half);
  }

  WorldBox& box_;
  Surface& metrics_;
  SurfaceMapping old_;
  Point at_;
};

}  // namespace

void settleDrawing(Editor& editor, Surface& scratch) {
  drawInFullOnNextPaint(editor);
  for (int pass = 0; pass < 16 && editor.redraw.redrawState != REDRAW_NONE; ++pass) paintDiagram(editor, scratch);
}

WorldBox drawnExtent(Editor& editor, Surface& metrics) {
  // Measured on the second pass: the first lets the renderers settle what they derive and
  // store (wire end points, execution levels).
  WorldBox box;
  for (int pass = 0; pass < 2; ++pass) {
    box = {};
    ExtentSurface surface(box, metrics);
    PaintContext ctx(editor, surface, REDRAW_FULL);
    editor.db.forEachInUse([&](Record r) { drawElement(ctx, r); });
  }
  return box;
}

std::optional<FittedView> fitView(const WorldBox& box, std::optional<int> zoom, std::optional<Size> size) {
  if (box.empty()) return std::nullopt;
  const int64_t w = box.right - box.left, h = box.bottom - box.top;
  const int64_t maxW = size ? std::max(1, size->width - 2 * kFitMargin) : kFitWidth;
  const int64_t maxH = size ? std::max(1, size->height - 2 * kFitMargin) : kFitHeight;
  FittedView fit;
  if (zoom) {
    fit.zoom = *zoom;
  } else {
    while (fit.zoom < kMaxZoomLevel && ((w >> fit.zoom) > maxW || (h >> fit.zoom) > maxH)) ++fit.zoom;
  }
  const int z = fit.zoom;
  const int64_t fullW = worldToView(w, z) + 2 * kFitMargin, fullH = worldToView(h, z) + 2 * kFitMargin;
  fit.cut = !size && (fullW > kFitMaxSide || fullH > kFitMaxSide);
  fit.width = size ? size->width : int(std::min<int64_t>(kFitMaxSide, fullW));
  fit.height = size ? size->height : int(std::min<int64_t>(kFitMaxSide, fullH));
  const int64_t cx = worldToView(box.left + w / 2, z), cy = worldToView(box.top + h / 2, z);
  fit.originX = wrapToInt32(cx - fit.width / 2);
  fit.originY = wrapToInt32(cy - fit.height / 2);
  return fit;
}

}  // namespace zuv
