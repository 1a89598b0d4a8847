// The drawn extent of a diagram, from a surface that measures instead of drawing.
#include "cli/drawn_extent.h"

#include <QImage>
#include <algorithm>

#include "app/qtgui/qt_surface.h"
#include "session/editor.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"

namespace zuv::cli {

void WorldBox::add(int64_t x, int64_t y) {
  left = std::min(left, x);
  top = std::min(top, y);
  right = std::max(right, x);
  bottom = std::max(bottom, y);
}

namespace {

// Keeps the pens, brushes and fonts of a real surface (for text metrics) at the identity
// mapping, and grows a box by everything drawn, in world units.
class ExtentSurface : public Surface {
 public:
  explicit ExtentSurface(WorldBox& box) : box_(box), scratch_(1, 1, QImage::Format_RGB32), metrics_(scratch_) {}

  Pen selectPen(const Pen& pen) override { return metrics_.selectPen(pen); }
  Brush selectBrush(const Brush& brush) override { return metrics_.selectBrush(brush); }
  Font selectFont(const Font& font) override { return metrics_.selectFont(font); }
  Color setTextColor(Color color) override { return metrics_.setTextColor(color); }
  TextBackground setTextBackground(TextBackground mode) override { return metrics_.setTextBackground(mode); }
  Color setBackgroundColor(Color color) override { return metrics_.setBackgroundColor(color); }
  Pen pen() const override { return metrics_.pen(); }
  Brush brush() const override { return metrics_.brush(); }
  Font font() const override { return metrics_.font(); }
  Color textColor() const override { return metrics_.textColor(); }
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
  Size measureMultiLineText(std::string_view text) override { return metrics_.measureMultiLineText(text); }
  void invertEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override { box_.add(l, t, r, b); }
  void invertRectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { box_.add(l, t, r, b); }
  // The window frame is not part of the picture.
  void frameText(int32_t, int32_t, std::string_view, const FrameTextStyle&) override {}

 private:
  // A shape with the current pen's width around its outline.
  void stroked(int64_t l, int64_t t, int64_t r, int64_t b) {
    const int64_t half = (std::max<int32_t>(1, metrics_.pen().width) + 1) / 2;
    box_.add(l - half, t - half, r + half, b + half);
  }

  WorldBox& box_;
  QImage scratch_;
  QtSurface metrics_;
  Point at_;
};

}  // namespace

WorldBox drawnExtent(Editor& editor) {
  // Measured on the second pass: the first lets the renderers settle what they derive and
  // store (wire end points, execution levels).
  WorldBox box;
  for (int pass = 0; pass < 2; ++pass) {
    box = {};
    ExtentSurface surface(box);
    PaintContext ctx(editor, surface, REDRAW_FULL);
    editor.db.forEachInUse([&](Record r) { drawElement(ctx, r); });
  }
  return box;
}

}  // namespace zuv::cli
