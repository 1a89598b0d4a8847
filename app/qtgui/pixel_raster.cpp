// Span rasterizer of the drawing surface.
#include "app/qtgui/pixel_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zuv {

namespace {

constexpr uint32_t kInvertMask = 0x00FFFFFF;

// Geometry of the ellipse inscribed in a box: pixel centres (x, y) with
// ((x - cx) / a)^2 + ((y - cy) / b)^2 < 1 belong to it, where a and b are the half sizes
// measured to the box's pixel edges.
struct EllipseGeometry {
  double cx, cy, a, b;
  int64_t top, bottom;  // rows top..bottom-1
  explicit EllipseGeometry(const DeviceBox& box)
      : cx(double(box.left) + double(box.right - box.left - 1) / 2),
        cy(double(box.top) + double(box.bottom - box.top - 1) / 2),
        a(double(box.right - box.left) / 2),
        b(double(box.bottom - box.top) / 2),
        top(box.top),
        bottom(box.bottom) {}

  // The row's span, clipped to [-2, limit + 1] so it always fits the integer range.
  bool span(int64_t y, int limit, int64_t& left, int64_t& right) const {
    if (y < top || y >= bottom) return false;
    const double v = (double(y) - cy) / b;
    const double w = 1.0 - v * v;
    if (w <= 0) return false;
    const double dx = a * std::sqrt(w);
    const double lo = std::ceil(cx - dx), hi = std::floor(cx + dx);
    if (lo > hi) return false;
    left = int64_t(std::clamp(lo, -2.0, double(limit) + 1));
    right = int64_t(std::clamp(hi, -2.0, double(limit) + 1));
    return true;
  }
};

bool isEmpty(const DeviceBox& b) { return b.right <= b.left || b.bottom <= b.top; }

DeviceBox grown(const DeviceBox& b, int64_t n) { return {b.left - n, b.top - n, b.right + n, b.bottom + n}; }

// Pen widths split into the part outside the path and the part inside it.
int64_t outerPart(int penWidth) { return penWidth / 2; }
int64_t innerPart(int penWidth) { return penWidth - penWidth / 2; }

}  // namespace

DeviceBox normalized(DeviceBox box) {
  if (box.right < box.left) std::swap(box.left, box.right);
  if (box.bottom < box.top) std::swap(box.top, box.bottom);
  return box;
}

void PixelRaster::fillSpan(int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
  if (y < 0 || y >= height_) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, width_ - 1);
  if (x0 > x1) return;
  uint32_t* row = bits_ + y * int64_t(stride_);
  std::fill(row + x0, row + x1 + 1, pixel);
}

void PixelRaster::invertSpan(int64_t y, int64_t x0, int64_t x1) {
  if (y < 0 || y >= height_) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, width_ - 1);
  uint32_t* row = bits_ + y * int64_t(stride_);
  for (int64_t x = x0; x <= x1; ++x) row[x] ^= kInvertMask;
}

template <typename SpanFn>
void PixelRaster::ellipseRows(const DeviceBox& box, SpanFn&& span) const {
  if (isEmpty(box)) return;
  const EllipseGeometry g(box);
  const int64_t y0 = std::max<int64_t>(box.top, 0), y1 = std::min<int64_t>(box.bottom, height_);
  int64_t l, r;
  for (int64_t y = y0; y < y1; ++y)
    if (g.span(y, width_, l, r)) span(y, l, r);
}

// A one-pixel outline: each row's end pixels, widened towards the neighbouring row nearer
// the box's edge so that the outline stays connected where it runs flat.
template <typename SpanFn>
void PixelRaster::ellipseOutline(const DeviceBox& box, SpanFn&& span) const {
  if (isEmpty(box)) return;
  const EllipseGeometry g(box);
  const int64_t y0 = std::max<int64_t>(box.top, 0), y1 = std::min<int64_t>(box.bottom, height_);
  for (int64_t y = y0; y < y1; ++y) {
    int64_t l, r;
    if (!g.span(y, width_, l, r)) continue;
    int64_t nl, nr;
    const double dy = double(y) - g.cy;
    const int64_t n = dy < 0 ? y - 1 : y + 1;
    if (dy == 0 || !g.span(n, width_, nl, nr)) {
      span(y, l, r);
      continue;
    }
    const int64_t leftEnd = std::max(l, nl - 1), rightStart = std::min(r, nr + 1);
    if (leftEnd + 1 >= rightStart) {
      span(y, l, r);
    } else {
      span(y, l, leftEnd);
      span(y, rightStart, r);
    }
  }
}

template <typename SpanFn>
void PixelRaster::ringRows(const DeviceBox& outer, const DeviceBox& inner, SpanFn&& span) const {
  if (isEmpty(outer)) return;
  if (isEmpty(inner)) {
    ellipseRows(outer, span);
    return;
  }
  const EllipseGeometry go(outer), gi(inner);
  const int64_t y0 = std::max<int64_t>(outer.top, 0), y1 = std::min<int64_t>(outer.bottom, height_);
  for (int64_t y = y0; y < y1; ++y) {
    int64_t lo, ro, li, ri;
    if (!go.span(y, width_, lo, ro)) continue;
    if (!gi.span(y, width_, li, ri)) {
      span(y, lo, ro);
      continue;
    }
    span(y, lo, li - 1);
    span(y, ri + 1, ro);
  }
}

void PixelRaster::fillEllipse(const DeviceBox& box, uint32_t pixel) {
  ellipseRows(normalized(box), [&](int64_t y, int64_t l, int64_t r) { fillSpan(y, l, r, pixel); });
}

void PixelRaster::strokeEllipse(const DeviceBox& box, int penWidth, uint32_t pixel) {
  const DeviceBox b = normalized(box);
  auto fill = [&](int64_t y, int64_t l, int64_t r) { fillSpan(y, l, r, pixel); };
  if (penWidth <= 1) {
    ellipseOutline(b, fill);
    return;
  }
  ringRows(grown(b, outerPart(penWidth)), grown(b, -innerPart(penWidth)), fill);
}

void PixelRaster::invertEllipse(const DeviceBox& box) {
  ellipseRows(normalized(box), [&](int64_t y, int64_t l, int64_t r) { invertSpan(y, l, r); });
}

void PixelRaster::fillRectangle(const DeviceBox& box, uint32_t pixel) {
  const DeviceBox b = normalized(box);
  const int64_t y0 = std::max<int64_t>(b.top, 0), y1 = std::min<int64_t>(b.bottom, height_);
  for (int64_t y = y0; y < y1; ++y) fillSpan(y, b.left, b.right - 1, pixel);
}

void PixelRaster::strokeRectangle(const DeviceBox& box, int penWidth, uint32_t pixel) {
  const DeviceBox b = normalized(box);
  if (isEmpty(b)) return;
  const DeviceBox outer = grown(b, penWidth <= 1 ? 0 : outerPart(penWidth));
  const DeviceBox inner = grown(b, -(penWidth <= 1 ? 1 : innerPart(penWidth)));
  const int64_t y0 = std::max<int64_t>(outer.top, 0), y1 = std::min<int64_t>(outer.bottom, height_);
  for (int64_t y = y0; y < y1; ++y) {
    if (isEmpty(inner) || y < inner.top || y >= inner.bottom) {
      fillSpan(y, outer.left, outer.right - 1, pixel);
    } else {
      fillSpan(y, outer.left, inner.left - 1, pixel);
      fillSpan(y, inner.right, outer.right - 1, pixel);
    }
  }
}

void PixelRaster::invertRectangle(const DeviceBox& box) {
  const DeviceBox b = normalized(box);
  const int64_t y0 = std::max<int64_t>(b.top, 0), y1 = std::min<int64_t>(b.bottom, height_);
  for (int64_t y = y0; y < y1; ++y) invertSpan(y, b.left, b.right - 1);
}

void PixelRaster::dot(int64_t x, int64_t y, int penWidth, uint32_t pixel) {
  if (penWidth <= 1) {
    if (x >= 0 && x < width_ && y >= 0 && y < height_) bits_[y * int64_t(stride_) + x] = pixel;
    return;
  }
  const int64_t h = penWidth / 2;
  fillEllipse({x - h, y - h, x - h + penWidth, y - h + penWidth}, pixel);
}

namespace {

// Liang-Barsky clipping of the segment to a rectangle; false when nothing is left.
bool clipSegment(double& x0, double& y0, double& x1, double& y1, double xmin, double ymin, double xmax,
                 double ymax) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - xmin, xmax - x0, y0 - ymin, ymax - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  const double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
  x0 = nx0;
  y0 = ny0;
  x1 = nx1;
  y1 = ny1;
  return true;
}

}  // namespace

void PixelRaster::line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int penWidth, uint32_t pixel) {
  const double margin = double(penWidth) + 2;
  double fx0 = double(x0), fy0 = double(y0), fx1 = double(x1), fy1 = double(y1);
  if (!clipSegment(fx0, fy0, fx1, fy1, -margin, -margin, width_ - 1 + margin, height_ - 1 + margin)) return;
  const bool endClipped = fx1 != double(x1) || fy1 != double(y1);
  int64_t ax = std::llround(fx0), ay = std::llround(fy0);
  const int64_t bx = std::llround(fx1), by = std::llround(fy1);

  const int64_t dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  const int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int64_t err = dx + dy;
  for (;;) {
    if (ax == bx && ay == by) {
      if (endClipped) dot(ax, ay, penWidth, pixel);
      return;
    }
    dot(ax, ay, penWidth, pixel);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      ax += sx;
    }
    if (e2 <= dx) {
      err += dx;
      ay += sy;
    }
  }
}

}  // namespace zuv
