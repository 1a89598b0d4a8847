// SPDX-License-Identifier: MIT
// Span rasterizer of the drawing surface.
#include "app/qtgui/pixel_raster.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <array>
#include <utility>
#include <vector>

namespace zuv {

namespace {

constexpr uint32_t kInvertMask = 0x00FFFFFF;

// Row spans of the ellipse inscribed in a W by H box, as column offsets from the box's
// left edge: pixel centres (x, y) with ((x - cx) / a)^2 + ((y - cy) / b)^2 < 1, where a and
// b are the half sizes measured to the box's pixel edges. Only rows first..end-1 are kept.
class EllipseRows {
 public:
  EllipseRows() = default;
  EllipseRows(int64_t w, int64_t h, int64_t first, int64_t end) : h_(h), first_(std::max<int64_t>(first, 0)) {
    end = std::min(end, h);
    const double a = double(w) / 2, b = double(h) / 2, cx = double(w - 1) / 2, cy = double(h - 1) / 2;
    for (int64_t i = first_; i < end; ++i) {
      const double v = (double(i) - cy) / b;
      const double rest = 1.0 - v * v;
      int64_t lo = 1, hi = 0;
      if (rest > 0) {
        const double dx = a * std::sqrt(rest);
        const double l = std::ceil(cx - dx), r = std::floor(cx + dx);
        if (l <= r) {
          lo = int64_t(std::max(l, -1.0));
          hi = int64_t(std::min(r, double(w)));
        }
      }
      left_.push_back(lo);
      right_.push_back(hi);
    }
    cy2_ = h - 1;  // twice the centre row
  }
  // The span of row i (relative to the box's top); false when empty or not kept.
  bool span(int64_t i, int64_t& l, int64_t& r) const {
    if (i < first_ || i - first_ >= int64_t(left_.size())) return false;
    l = left_[size_t(i - first_)];
    r = right_[size_t(i - first_)];
    return l <= r;
  }
  int64_t height() const { return h_; }
  // Sign of the row's distance from the centre row: -1 above, 0 on it, 1 below.
  int side(int64_t i) const { return 2 * i < cy2_ ? -1 : (2 * i == cy2_ ? 0 : 1); }

 private:
  int64_t h_ = 0, first_ = 0, cy2_ = 0;
  std::vector<int64_t> left_, right_;
};

// How row i's outline splits the row's span l..r: when the row runs steeply its end pixels
// are widened towards the neighbouring row nearer the box's edge, so that the outline stays
// connected; where it runs flat (or on the centre row) the whole span is outline.
struct RowOutline {
  bool present = false, split = false;
  int64_t l = 0, r = 0;                   // the row's span
  int64_t leftEnd = 0, rightStart = 0;    // when split: l..leftEnd and rightStart..r
};

RowOutline outlineOfRow(const EllipseRows& e, int64_t i) {
  RowOutline o;
  int64_t nl, nr;
  if (!e.span(i, o.l, o.r)) return o;
  o.present = true;
  const int side = e.side(i);
  if (side == 0 || !e.span(i + side, nl, nr)) return o;
  o.leftEnd = std::max(o.l, nl - 1);
  o.rightStart = std::min(o.r, nr + 1);
  o.split = o.leftEnd + 1 < o.rightStart;
  return o;
}

// Ellipses up to this size keep their row spans, the spans inside their one-pixel
// outline, and the outline pixels as offsets into a buffer of one stride: a diagram draws
// the same few ring sizes thousands of times.
constexpr int64_t kCachedSize = 1024;
constexpr size_t kCachedShapes = 512;

struct RowSpan {
  int32_t l, r;  // inclusive; empty when l > r
};

struct CachedEllipse {
  EllipseRows rows;
  std::vector<RowSpan> spans, interior;
  int stride = -1;
  std::vector<int32_t> outline;
  std::vector<uint32_t> outlineRows;  // row i's outline pixels start at outlineRows[i]

  explicit CachedEllipse(int64_t w, int64_t h) : rows(w, h, 0, h) {
    for (int64_t i = 0; i < h; ++i) {
      int64_t l = 1, r = 0;
      rows.span(i, l, r);
      spans.push_back({int32_t(l), int32_t(r)});
      const RowOutline o = outlineOfRow(rows, i);
      interior.push_back(o.split ? RowSpan{int32_t(o.leftEnd + 1), int32_t(o.rightStart - 1)} : RowSpan{1, 0});
    }
  }

  const std::vector<int32_t>& outlineFor(int bufferStride) {
    if (stride != bufferStride) makeOutline(bufferStride);
    return outline;
  }

  void makeOutline(int bufferStride) {
    stride = bufferStride;
    outline.clear();
    outlineRows.clear();
    auto add = [&](int64_t i, int64_t l, int64_t r) {
      for (int64_t x = l; x <= r; ++x) outline.push_back(int32_t(i * stride + x));
    };
    const int64_t h = rows.height();
    for (int64_t i = 0; i < h; ++i) {
      outlineRows.push_back(uint32_t(outline.size()));
      const RowOutline o = outlineOfRow(rows, i);
      if (!o.present) continue;
      if (o.split) {
        add(i, o.l, o.leftEnd);
        add(i, o.rightStart, o.r);
      } else {
        add(i, o.l, o.r);
      }
    }
    outlineRows.push_back(uint32_t(outline.size()));
  }

  // The outline's pixels on rows first..end-1, for a buffer of the given stride, at base.
  void storeOutline(uint32_t* base, int bufferStride, int64_t first, int64_t end, uint32_t pixel) {
    if (first >= end) return;
    outlineFor(bufferStride);
    const uint32_t from = outlineRows[size_t(first)], to = outlineRows[size_t(end)];
    storeAtOffsets(base, outline.data() + from, to - from, pixel);
  }
};

// Direct-mapped: a slot holds the last size that hashed to it (sizes start at 1, so an
// unused slot matches none).
struct EllipseSlot {
  int64_t w = 0, h = 0;
  std::unique_ptr<CachedEllipse> shape;
};
// Each drawing thread keeps its own shapes.
thread_local std::array<EllipseSlot, kCachedShapes> ellipseSlots;
// The shape pushed out lives on until the next eviction: callers hold two at a time.
thread_local std::unique_ptr<CachedEllipse> evictedEllipse;

[[gnu::noinline]] CachedEllipse* makeCachedEllipse(EllipseSlot& slot, int64_t w, int64_t h) {
  evictedEllipse = std::move(slot.shape);
  slot.w = w;
  slot.h = h;
  slot.shape = std::make_unique<CachedEllipse>(w, h);
  return slot.shape.get();
}

// The cached ellipse of a box size; nullptr for sizes that are not cached. An entry stays
// valid across the next call too.
inline CachedEllipse* cachedEllipse(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0 || w > kCachedSize || h > kCachedSize) return nullptr;
  const uint64_t hash = (uint64_t(w) * 0x9E3779B97F4A7C15ull) ^ (uint64_t(h) * 0xC2B2AE3D27D4EB4Full);
  EllipseSlot& slot = ellipseSlots[size_t(hash >> 40) % kCachedShapes];
  if (slot.w == w && slot.h == h) return slot.shape.get();
  return makeCachedEllipse(slot, w, h);
}

// The rows of a box's ellipse that fall on rows firstRow..endRow-1 of the image.
class BoxRows {
 public:
  BoxRows(const DeviceBox& box, int firstRow, int endRow)
      : begin_(std::max<int64_t>(0, int64_t(firstRow) - box.top)),
        end_(std::min<int64_t>(box.bottom - box.top, int64_t(endRow) - box.top)) {
    const int64_t w = box.right - box.left, h = box.bottom - box.top;
    if (CachedEllipse* cached = cachedEllipse(w, h)) {
      rows_ = &cached->rows;
    } else {
      local_ = EllipseRows(w, h, begin_ - 1, end_ + 1);
      rows_ = &local_;
    }
  }
  const EllipseRows& rows() const { return *rows_; }
  int64_t begin() const { return begin_; }  // first visible row, relative
  int64_t end() const { return end_; }

 private:
  int64_t begin_, end_;
  EllipseRows local_;
  const EllipseRows* rows_ = nullptr;
};

bool isEmpty(const DeviceBox& b) { return b.right <= b.left || b.bottom <= b.top; }

DeviceBox grown(const DeviceBox& b, int64_t n) { return {b.left - n, b.top - n, b.right + n, b.bottom + n}; }

// Pen widths split into the part outside the path and the part inside it.
int64_t outerPart(int penWidth) { return penWidth / 2; }
int64_t innerPart(int penWidth) { return penWidth - penWidth / 2; }

}  // namespace

void PixelRaster::invertSpan(int64_t y, int64_t x0, int64_t x1) {
  if (y < rowsBegin_ || y >= rowsEnd_) return;
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, width_ - 1);
  uint32_t* row = bits_ + y * int64_t(stride_);
  for (int64_t x = x0; x <= x1; ++x) row[x] ^= kInvertMask;
}

void PixelRaster::fillRow(int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
  x0 = std::max<int64_t>(x0, 0);
  x1 = std::min<int64_t>(x1, width_);
  if (x0 < x1) {
    uint32_t* row = bits_ + y * int64_t(stride_);
    std::fill(row + x0, row + x1, pixel);
  }
}

template <typename SpanFn>
void PixelRaster::ellipseRows(const DeviceBox& box, SpanFn&& span) const {
  if (isEmpty(box)) return;
  const BoxRows rows(box, rowsBegin_, rowsEnd_);
  int64_t l, r;
  for (int64_t i = rows.begin(); i < rows.end(); ++i)
    if (rows.rows().span(i, l, r)) span(box.top + i, box.left + l, box.left + r);
}

template <typename SpanFn>
void PixelRaster::ringRows(const DeviceBox& outer, const DeviceBox& inner, SpanFn&& span) const {
  if (isEmpty(outer)) return;
  if (isEmpty(inner)) {
    ellipseRows(outer, span);
    return;
  }
  const BoxRows o(outer, rowsBegin_, rowsEnd_), in(inner, rowsBegin_, rowsEnd_);
  for (int64_t i = o.begin(); i < o.end(); ++i) {
    int64_t lo, ro, li, ri;
    if (!o.rows().span(i, lo, ro)) continue;
    const int64_t y = outer.top + i;
    if (!in.rows().span(y - inner.top, li, ri)) {
      span(y, outer.left + lo, outer.left + ro);
      continue;
    }
    span(y, outer.left + lo, inner.left + li - 1);
    span(y, inner.left + ri + 1, outer.left + ro);
  }
}

// The one-pixel outline, clipped row by row, and with a fill pixel the rest of each row's
// span inside it.
void PixelRaster::outlineWithInterior(const DeviceBox& box, const uint32_t* fillPixel, uint32_t penPixel) {
  if (isEmpty(box)) return;
  const BoxRows rows(box, rowsBegin_, rowsEnd_);
  for (int64_t i = rows.begin(); i < rows.end(); ++i) {
    const RowOutline o = outlineOfRow(rows.rows(), i);
    if (!o.present) continue;
    const int64_t y = box.top + i, x = box.left;
    if (!o.split) {
      fillSpan(y, x + o.l, x + o.r, penPixel);
      continue;
    }
    fillSpan(y, x + o.l, x + o.leftEnd, penPixel);
    if (fillPixel) fillSpan(y, x + o.leftEnd + 1, x + o.rightStart - 1, *fillPixel);
    fillSpan(y, x + o.rightStart, x + o.r, penPixel);
  }
}

PixelRaster::RowRange PixelRaster::rowsOf(const DeviceBox& b) const {
  return {std::max<int64_t>(0, rowsBegin_ - b.top), std::min<int64_t>(b.bottom - b.top, rowsEnd_ - b.top)};
}

void PixelRaster::fillEllipse(const DeviceBox& box, uint32_t pixel) {
  const DeviceBox b = normalized(box);
  const int64_t w = b.right - b.left, h = b.bottom - b.top;
  CachedEllipse* cached = cachedEllipse(w, h);
  if (cached && insideImage(b.left, b.top, b.right - 1, b.bottom - 1)) {
    // Inside the buffer: the cached row spans of the rows written, unchecked.
    const RowRange r = rowsOf(b);
    uint32_t* row = bits_ + (b.top + r.first) * int64_t(stride_) + b.left;
    for (int64_t i = r.first; i < r.end; ++i, row += stride_) {
      const RowSpan& s = cached->spans[size_t(i)];
      if (s.l <= s.r) std::fill(row + s.l, row + s.r + 1, pixel);
    }
    return;
  }
  ellipseRows(b, [&](int64_t y, int64_t l, int64_t r) { fillSpan(y, l, r, pixel); });
}

void PixelRaster::fillAndStrokeEllipse(const DeviceBox& box, uint32_t fillPixel, int penWidth, uint32_t penPixel) {
  const DeviceBox b = normalized(box);
  if (penWidth > 1) {
    fillEllipse(b, fillPixel);
    strokeEllipse(b, penWidth, penPixel);
    return;
  }
  // A one-pixel outline lies on the ends of the fill's row spans: the fill takes the rest.
  const int64_t w = b.right - b.left, h = b.bottom - b.top;
  CachedEllipse* cached = cachedEllipse(w, h);
  if (cached && insideImage(b.left, b.top, b.right - 1, b.bottom - 1) && h * int64_t(stride_) < INT32_MAX) {
    const RowRange r = rowsOf(b);
    uint32_t* base = bits_ + b.top * int64_t(stride_) + b.left;
    uint32_t* row = base + r.first * int64_t(stride_);
    for (int64_t i = r.first; i < r.end; ++i, row += stride_) {
      const RowSpan& s = cached->interior[size_t(i)];
      if (s.l <= s.r) std::fill(row + s.l, row + s.r + 1, fillPixel);
    }
    cached->storeOutline(base, stride_, r.first, r.end, penPixel);
    return;
  }
  outlineWithInterior(b, &fillPixel, penPixel);
}

void PixelRaster::strokeEllipse(const DeviceBox& box, int penWidth, uint32_t pixel) {
  const DeviceBox b = normalized(box);
  if (penWidth <= 1) {
    const int64_t w = b.right - b.left, h = b.bottom - b.top;
    CachedEllipse* cached = cachedEllipse(w, h);
    if (cached && insideImage(b.left, b.top, b.right - 1, b.bottom - 1) && h * int64_t(stride_) < INT32_MAX) {
      const RowRange r = rowsOf(b);
      cached->storeOutline(bits_ + b.top * int64_t(stride_) + b.left, stride_, r.first, r.end, pixel);
      return;
    }
    outlineWithInterior(b, nullptr, pixel);
    return;
  }
  ringRows(grown(b, outerPart(penWidth)), grown(b, -innerPart(penWidth)),
           [&](int64_t y, int64_t l, int64_t r) { fillSpan(y, l, r, pixel); });
}

void PixelRaster::invertEllipse(const DeviceBox& box) {
  ellipseRows(normalized(box), [&](int64_t y, int64_t l, int64_t r) { invertSpan(y, l, r); });
}

void PixelRaster::fillRectangle(const DeviceBox& box, uint32_t pixel) {
  const DeviceBox b = normalized(box);
  const int64_t x0 = std::max<int64_t>(b.left, 0), x1 = std::min<int64_t>(b.right, width_);
  const int64_t y0 = std::max<int64_t>(b.top, rowsBegin_), y1 = std::min<int64_t>(b.bottom, rowsEnd_);
  if (x0 >= x1) return;
  uint32_t* row = bits_ + y0 * int64_t(stride_);
  for (int64_t y = y0; y < y1; ++y, row += stride_) std::fill(row + x0, row + x1, pixel);
}

namespace {

// A rectangle outline: the rows of outer, less inner (when not empty).
struct RectangleRing {
  DeviceBox outer, inner;
  bool hollow;
};

RectangleRing rectangleRing(const DeviceBox& b, int penWidth) {
  const DeviceBox outer = grown(b, penWidth <= 1 ? 0 : outerPart(penWidth));
  const DeviceBox inner = grown(b, -(penWidth <= 1 ? 1 : innerPart(penWidth)));
  return {outer, inner, !isEmpty(inner)};
}

}  // namespace

void PixelRaster::strokeRectangle(const DeviceBox& box, int penWidth, uint32_t pixel) {
  const DeviceBox b = normalized(box);
  if (isEmpty(b)) return;
  const RectangleRing ring = rectangleRing(b, penWidth);
  const DeviceBox &outer = ring.outer, &inner = ring.inner;
  const int64_t y0 = std::max<int64_t>(outer.top, rowsBegin_), y1 = std::min<int64_t>(outer.bottom, rowsEnd_);
  for (int64_t y = y0; y < y1; ++y) {
    if (!ring.hollow || y < inner.top || y >= inner.bottom) {
      fillRow(y, outer.left, outer.right, pixel);
    } else {
      fillRow(y, outer.left, inner.left, pixel);
      fillRow(y, inner.right, outer.right, pixel);
    }
  }
}

void PixelRaster::fillAndStrokeRectangle(const DeviceBox& box, uint32_t fillPixel, int penWidth,
                                         uint32_t penPixel) {
  const DeviceBox b = normalized(box);
  if (isEmpty(b)) return;
  // The outline covers the box less its inside, which the fill keeps.
  const RectangleRing ring = rectangleRing(b, penWidth);
  if (fillPixel == penPixel) {
    fillRectangle(ring.outer, penPixel);
    return;
  }
  const DeviceBox &outer = ring.outer, &inner = ring.inner;
  const int64_t y0 = std::max<int64_t>(outer.top, rowsBegin_), y1 = std::min<int64_t>(outer.bottom, rowsEnd_);
  for (int64_t y = y0; y < y1; ++y) {
    if (!ring.hollow || y < inner.top || y >= inner.bottom) {
      fillRow(y, outer.left, outer.right, penPixel);
    } else {
      fillRow(y, outer.left, inner.left, penPixel);
      fillRow(y, inner.left, inner.right, fillPixel);
      fillRow(y, inner.right, outer.right, penPixel);
    }
  }
}

void PixelRaster::invertRectangle(const DeviceBox& box) {
  const DeviceBox b = normalized(box);
  const int64_t y0 = std::max<int64_t>(b.top, rowsBegin_), y1 = std::min<int64_t>(b.bottom, rowsEnd_);
  for (int64_t y = y0; y < y1; ++y) invertSpan(y, b.left, b.right - 1);
}

void PixelRaster::dot(int64_t x, int64_t y, int penWidth, uint32_t pixel) {
  if (penWidth <= 1) {
    if (x >= 0 && x < width_ && y >= rowsBegin_ && y < rowsEnd_) bits_[y * int64_t(stride_) + x] = pixel;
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

// Lines at least this long are walked in four interleaved quarters.
constexpr int64_t kSplitLength = 32;

struct LineWalk {
  uint32_t* p;
  int64_t err;
};

// Bresenham's walk from p, plotting each pixel before it steps: one pixel along the major
// axis per step, and one along the minor axis too while the error term is positive. The
// unit step (+1 or -1, a column) is a constant; the other step is a row. Steps
// from..from+count-1 of the walk are plotted (a band draws its rows of a longer line;
// `from` is 0 for walks of 2^30 steps or more); returns the pixel reached.
template <int64_t kUnit, bool kUnitIsMajor>
uint32_t* walkLine(uint32_t* p, int64_t major, int64_t minor, int64_t rowStep, int64_t from, int64_t count,
                   uint32_t pixel) {
  const int64_t majorStep = kUnitIsMajor ? kUnit : rowStep;
  const int64_t minorStep = kUnitIsMajor ? rowStep : kUnit;
  const int64_t up = 2 * minor, down = 2 * minor - 2 * major;
  auto step = [&](LineWalk& w) {
    *w.p = pixel;
    const bool move = w.err > 0;
    w.p += majorStep + (move ? minorStep : 0);
    w.err += move ? down : up;
  };
  // The four walkers below are independent, so their steps overlap in the processor.
  // Starting at 2 minor - major, the error term stays in (2 minor - 2 major, 2 minor], so
  // the walk has made floor((2 minor s + major - 1) / (2 major)) minor steps after s steps:
  // each walker starts where the walk would be (worked out in 64 bits for walks below
  // 2^30 steps; longer ones are walked in one piece from their start).
  auto at = [&](int64_t s) {
    const int64_t n = (2 * minor * s + major - 1) / (2 * major);
    return LineWalk{p + s * majorStep + n * minorStep, 2 * minor - major + 2 * minor * s - 2 * major * n};
  };
  const bool small = major < (int64_t(1) << 30);
  const int64_t q = count >= kSplitLength && small ? count / 4 : 0;
  LineWalk a = from > 0 && small ? at(from) : LineWalk{p, 2 * minor - major}, b = a, c = a, d = a;
  if (q > 0) {
    b = at(from + q);
    c = at(from + 2 * q);
    d = at(from + 3 * q);
  }
  for (int64_t i = 0; i < q; ++i) {
    step(a);
    step(b);
    step(c);
    step(d);
  }
  for (int64_t i = 4 * q; i < count; ++i) step(d);
  return d.p;
}

// A short line's walk (a segment of a curve), the same steps as walkLine's: over a few
// pixels the error term's sign follows no pattern, so it is applied as a mask, and the
// directions are plain values rather than four copies of the loop.
// `count` steps of the walk from a pixel whose error term is err.
uint32_t* walkSteps(uint32_t* p, int64_t count, int64_t major, int64_t minor, int64_t majorStep, int64_t minorStep,
                    int64_t err, uint32_t pixel) {
  const int64_t up = 2 * minor, back = -2 * major;
  for (int64_t i = 0; i < count; ++i) {
    *p = pixel;
    const int64_t move = -int64_t(err > 0);
    p += majorStep + (minorStep & move);
    err += up + (back & move);
  }
  return p;
}

uint32_t* walkShortLine(uint32_t* p, int64_t major, int64_t minor, int64_t majorStep, int64_t minorStep,
                        uint32_t pixel) {
  return walkSteps(p, major, major, minor, majorStep, minorStep, 2 * minor - major, pixel);
}

// The minor steps the walk has made after s steps (see walkLine).
// Walks below 2^30 steps, with m and s as small, are worked out in 64 bits.
constexpr int64_t kSmallWalk = int64_t(1) << 30;

__int128 minorStepsAfter(__int128 s, int64_t major, int64_t minor) {
  if (major < kSmallWalk && s >= 0 && s < kSmallWalk) return (2 * minor * int64_t(s) + major - 1) / (2 * major);
  return (2 * minor * s + major - 1) / (2 * __int128(major));
}

// The first step s (0..major) after which the walk has made at least m minor steps.
int64_t firstStepReaching(__int128 m, int64_t major, int64_t minor) {
  if (m <= 0) return 0;
  if (minor == 0) return major;
  // 2 minor s + major - 1 >= 2 major m
  if (major < kSmallWalk && m < kSmallWalk) {
    const int64_t need = 2 * major * int64_t(m) - major + 1;
    const int64_t s = need <= 0 ? 0 : (need + 2 * minor - 1) / (2 * minor);
    return std::min(s, major);
  }
  const __int128 need = 2 * __int128(major) * m - major + 1;
  const __int128 s = need <= 0 ? 0 : (need + 2 * minor - 1) / (2 * __int128(minor));
  return int64_t(std::min<__int128>(s, major));
}

// The pixels of every short line (each way at most kReach) as walkShortLine draws them,
// as offsets from the first pixel for one stride, padded with the first pixel (drawing it
// twice changes nothing), and the step to the line's end: the segments of a curve are
// drawn from this table without a loop or a branch.
class ShortLines {
 public:
  static constexpr int kReach = 4, kSide = 2 * kReach + 1;
  struct Entry {
    std::array<int32_t, kReach> offsets;
    int32_t advance;
    bool empty;  // no pixel at all: a line that ends where it starts
  };

  const Entry* forStride(int stride) {
    if (stride == stride_) return entries_.data();
    if (stride <= 0 || stride > (1 << 24)) return nullptr;
    stride_ = stride;
    // Each line is walked on a scratch grid and its pixels read back.
    std::array<uint32_t, kSide * kSide> grid;
    for (int dy = -kReach; dy <= kReach; ++dy) {
      for (int dx = -kReach; dx <= kReach; ++dx) {
        grid.fill(0);
        uint32_t* p = grid.data() + kReach * kSide + kReach;
        const int64_t adx = std::abs(dx), ady = std::abs(dy), cs = dx > 0 ? 1 : -1, rs = dy > 0 ? kSide : -kSide;
        if (adx >= ady)
          walkShortLine(p, adx, ady, cs, rs, 1);
        else
          walkShortLine(p, ady, adx, rs, cs, 1);
        Entry& e = entries_[size_t((dy + kReach) * kSide + dx + kReach)];
        e.offsets.fill(0);
        e.advance = dy * stride + dx;
        e.empty = true;
        size_t n = 0;
        for (int i = 0; i < kSide * kSide; ++i) {
          if (!grid[size_t(i)]) continue;
          const int gx = i % kSide - kReach, gy = i / kSide - kReach;
          e.offsets[n++] = gy * stride + gx;
          e.empty = false;
        }
      }
    }
    return entries_.data();
  }

 private:
  int stride_ = -1;
  std::array<Entry, kSide * kSide> entries_;
};

thread_local ShortLines shortLines;

}  // namespace

void PixelRaster::thinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel) {
  // Wholly beside the buffer or above or below the rows written: nothing to clip.
  if (std::max(y0, y1) < rowsBegin_ || std::min(y0, y1) >= rowsEnd_ || std::max(x0, x1) < 0 || std::min(x0, x1) >= width_)
    return;
  int64_t ax = x0, ay = y0, bx = x1, by = y1;
  bool endClipped = false;
  // Ends inside the buffer clip to themselves.
  if (!insideImage(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1))) {
    double fx0 = double(x0), fy0 = double(y0), fx1 = double(x1), fy1 = double(y1);
    if (!clipSegment(fx0, fy0, fx1, fy1, 0, 0, width_ - 1, height_ - 1)) return;
    endClipped = fx1 != double(x1) || fy1 != double(y1);
    ax = std::clamp<int64_t>(roundNearest(fx0), 0, width_ - 1);
    ay = std::clamp<int64_t>(roundNearest(fy0), 0, height_ - 1);
    bx = std::clamp<int64_t>(roundNearest(fx1), 0, width_ - 1);
    by = std::clamp<int64_t>(roundNearest(fy1), 0, height_ - 1);
  }
  // Every point lies between the two clipped ends, inside the buffer.
  if (std::min(ay, by) < rowsBegin_ || std::max(ay, by) >= rowsEnd_) {
    thinLineInRows(ax, ay, bx, by, endClipped, pixel);
    return;
  }
  const int64_t dx = std::llabs(bx - ax), dy = std::llabs(by - ay);
  const int64_t rowStep = ay < by ? stride_ : -int64_t(stride_);
  uint32_t* p = bits_ + ay * int64_t(stride_) + ax;
  if (std::max(dx, dy) < kSplitLength) {
    const int64_t columnStep = ax < bx ? 1 : -1;
    p = dx >= dy ? walkShortLine(p, dx, dy, columnStep, rowStep, pixel)
                 : walkShortLine(p, dy, dx, rowStep, columnStep, pixel);
  } else if (dx >= dy) {
    p = ax < bx ? walkLine<1, true>(p, dx, dy, rowStep, 0, dx, pixel) : walkLine<-1, true>(p, dx, dy, rowStep, 0, dx, pixel);
  } else {
    p = ax < bx ? walkLine<1, false>(p, dy, dx, rowStep, 0, dy, pixel)
                : walkLine<-1, false>(p, dy, dx, rowStep, 0, dy, pixel);
  }
  if (endClipped) *p = pixel;
}

void PixelRaster::thinLineInRows(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool endClipped, uint32_t pixel) {
  const int64_t dx = std::llabs(bx - ax), dy = std::llabs(by - ay);
  const int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  const bool xMajor = dx >= dy;
  const int64_t major = xMajor ? dx : dy, minor = xMajor ? dy : dx;
  // The rows as counts of steps down (or up) from ay: from..to-1.
  const int64_t from = sy > 0 ? rowsBegin_ - ay : ay - (rowsEnd_ - 1);
  const int64_t to = sy > 0 ? rowsEnd_ - ay : ay - rowsBegin_ + 1;
  int64_t s0, s1;  // the steps whose pixel lies on those rows
  if (xMajor) {
    s0 = firstStepReaching(from, major, minor);
    s1 = firstStepReaching(to, major, minor);
  } else {
    s0 = std::clamp<int64_t>(from, 0, major);
    s1 = std::clamp<int64_t>(to, 0, major);
  }
  if (s1 - s0 >= kSplitLength && major < kSmallWalk) {
    // A long stretch: the interleaved walk, its walkers started where the whole walk would be.
    uint32_t* origin = bits_ + ay * int64_t(stride_) + ax;
    const int64_t rowStep = sy * int64_t(stride_);
    if (xMajor)
      sx > 0 ? walkLine<1, true>(origin, major, minor, rowStep, s0, s1 - s0, pixel)
             : walkLine<-1, true>(origin, major, minor, rowStep, s0, s1 - s0, pixel);
    else
      sx > 0 ? walkLine<1, false>(origin, major, minor, rowStep, s0, s1 - s0, pixel)
             : walkLine<-1, false>(origin, major, minor, rowStep, s0, s1 - s0, pixel);
  } else if (s0 < s1) {
    const int64_t n = int64_t(minorStepsAfter(s0, major, minor));
    const int64_t x = ax + sx * (xMajor ? s0 : n), y = ay + sy * (xMajor ? n : s0);
    const int64_t rowStep = sy * int64_t(stride_);
    walkSteps(bits_ + y * int64_t(stride_) + x, s1 - s0, major, minor, xMajor ? sx : rowStep, xMajor ? rowStep : sx,
              2 * minor - major + 2 * minor * s0 - 2 * major * n, pixel);
  }
  if (endClipped && by >= rowsBegin_ && by < rowsEnd_) bits_[by * int64_t(stride_) + bx] = pixel;
}

void PixelRaster::line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int penWidth, uint32_t pixel) {
  if (penWidth <= 1) {
    thinLine(x0, y0, x1, y1, pixel);
    return;
  }
  Stroke stroke(*this, penWidth, pixel);
  stroke.line(x0, y0, x1, y1);
}

namespace {

// The row spans a wide stroke has gathered, by row, with spare rows above and below the
// buffer that dots may reach into but that are never drawn; an empty span is (kEmpty,
// -kEmpty). The pen's dot is kept as lanes too: a pen of up to kLanes pixels merges all
// its rows at once. One stroke gathers at a time on each thread.
struct StrokeRows {
  static constexpr int32_t kEmpty = 1 << 30;
  static constexpr int kLanes = 8, kSpare = kLanes;
  using Lanes = int32_t __attribute__((vector_size(16)));  // four rows; a dot is two of them
  std::vector<int32_t> left, right;  // row y at y + kSpare
  int64_t firstRow = INT64_MAX, lastRow = INT64_MIN;  // the rows gathered into
  int pen = 0;         // the pen whose dot is kept
  bool solid = false;  // no row of the dot is empty
  std::vector<RowSpan> disc;
  Lanes discLeft[2], discRight[2], spareLanes[2];
  bool busy = false;

  int32_t* leftAt(int64_t y) { return left.data() + (y + kSpare); }
  int32_t* rightAt(int64_t y) { return right.data() + (y + kSpare); }
};

thread_local StrokeRows strokeRowsOfAll;

StrokeRows& strokeRows() { return strokeRowsOfAll; }

bool allLanes(const StrokeRows::Lanes& mask) {
  uint64_t words[2];
  std::memcpy(words, &mask, sizeof mask);
  return (words[0] & words[1]) == ~uint64_t(0);
}

}  // namespace

PixelRaster::Stroke::Stroke(PixelRaster& raster, int penWidth, uint32_t pixel)
    : raster_(raster), pen_(penWidth), pixel_(pixel) {
  StrokeRows& s = strokeRows();
  constexpr int kLimit = 1 << 28;  // spans and sentinels stay within 32 bits
  if (pen_ <= 1 || s.busy || raster_.width_ >= kLimit || raster_.height_ >= kLimit) return;
  if (pen_ != s.pen) {
    CachedEllipse* dot = cachedEllipse(pen_, pen_);
    if (!dot) return;
    s.disc = dot->spans;
    s.pen = pen_;
    s.solid = std::all_of(s.disc.begin(), s.disc.end(), [](const RowSpan& d) { return d.l <= d.r; });
    for (int i = 0; i < StrokeRows::kLanes; ++i) {
      const bool used = i < pen_;
      s.discLeft[i / 4][i % 4] = used ? s.disc[size_t(i)].l : StrokeRows::kEmpty;
      s.discRight[i / 4][i % 4] = used ? s.disc[size_t(i)].r : -StrokeRows::kEmpty;
      s.spareLanes[i / 4][i % 4] = used ? 0 : -1;
    }
  }
  s.busy = true;
  const size_t rows = size_t(raster_.height_) + 2 * StrokeRows::kSpare;
  if (s.left.size() < rows) {
    s.left.assign(rows, StrokeRows::kEmpty);
    s.right.assign(rows, -StrokeRows::kEmpty);
  }
  s.firstRow = INT64_MAX;
  s.lastRow = INT64_MIN;
  gathering_ = true;
}

PixelRaster::Stroke::~Stroke() {
  if (!gathering_) return;
  gather();
  StrokeRows& s = strokeRows();
  const int64_t from = std::max<int64_t>(s.firstRow, -StrokeRows::kSpare);
  const int64_t to = std::min<int64_t>(s.lastRow, int64_t(raster_.height_) - 1 + StrokeRows::kSpare);
  for (int64_t y = from; y <= to; ++y) {
    int32_t &l = *s.leftAt(y), &r = *s.rightAt(y);
    if (l <= r) raster_.fillSpan(y, l, r, pixel_);
    l = StrokeRows::kEmpty;
    r = -StrokeRows::kEmpty;
  }
  s.busy = false;
}

inline void PixelRaster::Stroke::addDot(int64_t x, int64_t y) {
  if (!gathering_) {
    raster_.dot(x, y, pen_, pixel_);
    return;
  }
  // A dot wholly beside, above or below the buffer leaves no pixel.
  const int64_t h = pen_ / 2;
  if (x - h + pen_ <= 0 || x - h >= raster_.width_ || y - h + pen_ <= raster_.rowsBegin_ || y - h >= raster_.rowsEnd_)
    return;
  // Dots side by side in one row make one run: each row of their union is the span from
  // the first dot's left end to the last one's right end (a pen's dot has no empty row).
  if (waiting_ > 0 && int32_t(y) == dots_[3 * waiting_ - 1] && strokeRows().solid) {
    int32_t &from = dots_[3 * waiting_ - 3], &to = dots_[3 * waiting_ - 2];
    if (x + 1 >= from && x <= to + 1) {
      from = std::min(from, int32_t(x));
      to = std::max(to, int32_t(x));
      return;
    }
  }
  dots_[3 * waiting_] = int32_t(x);
  dots_[3 * waiting_ + 1] = int32_t(x);
  dots_[3 * waiting_ + 2] = int32_t(y);
  if (++waiting_ == kBatch) gather();
}

// The waiting dots' rows as dot() fills them, merged into the spans gathered; a span that
// neither meets nor touches the one gathered in its row has the gathered one drawn.
void PixelRaster::Stroke::gather() {
  StrokeRows& s = strokeRows();
  const int32_t h = pen_ / 2, pen = pen_;
  int64_t firstRow = s.firstRow, lastRow = s.lastRow;
  for (size_t k = 0; k < waiting_; ++k) {
    const int32_t top = dots_[3 * k + 2] - h;
    firstRow = std::min<int64_t>(firstRow, top);
    lastRow = std::max<int64_t>(lastRow, top + pen - 1);
  }
  s.firstRow = firstRow;
  s.lastRow = lastRow;
  if (pen_ > StrokeRows::kLanes) {
    for (size_t k = 0; k < waiting_; ++k) gatherRows(dots_[3 * k] - h, dots_[3 * k + 1] - h, dots_[3 * k + 2] - h);
    waiting_ = 0;
    return;
  }
  // Four rows at a time; comparisons are written with > alone, which every vector unit has.
  using Lanes = StrokeRows::Lanes;
  const Lanes left0 = s.discLeft[0], left1 = s.discLeft[1], right0 = s.discRight[0], right1 = s.discRight[1];
  const Lanes spare0 = s.spareLanes[0], spare1 = s.spareLanes[1];
  int32_t* rowsLeft = s.left.data() + StrokeRows::kSpare;
  int32_t* rowsRight = s.right.data() + StrokeRows::kSpare;
  for (size_t k = 0; k < waiting_; ++k) {
    const int32_t left = dots_[3 * k] - h, right = dots_[3 * k + 1] - h, top = dots_[3 * k + 2] - h;
    int32_t *atLeft = rowsLeft + top, *atRight = rowsRight + top;
    Lanes gl0, gl1, gr0, gr1;
    std::memcpy(&gl0, atLeft, sizeof gl0);
    std::memcpy(&gl1, atLeft + 4, sizeof gl1);
    std::memcpy(&gr0, atRight, sizeof gr0);
    std::memcpy(&gr1, atRight + 4, sizeof gr1);
    const Lanes l0 = left0 + left, l1 = left1 + left, r0 = right0 + right, r1 = right1 + right;
    const Lanes meets0 = ~((l0 > gr0 + 1) | (gl0 > r0 + 1)) | (gl0 > gr0) | spare0;
    const Lanes meets1 = ~((l1 > gr1 + 1) | (gl1 > r1 + 1)) | (gl1 > gr1) | spare1;
    if (!allLanes(meets0 & meets1)) {
      gatherRows(left, right, top);
      continue;
    }
    // Lane-wise minimum and maximum; the spare lanes' sentinels leave their rows alone.
    gl0 ^= (gl0 ^ l0) & (gl0 > l0);
    gl1 ^= (gl1 ^ l1) & (gl1 > l1);
    gr0 ^= (gr0 ^ r0) & (r0 > gr0);
    gr1 ^= (gr1 ^ r1) & (r1 > gr1);
    std::memcpy(atLeft, &gl0, sizeof gl0);
    std::memcpy(atLeft + 4, &gl1, sizeof gl1);
    std::memcpy(atRight, &gr0, sizeof gr0);
    std::memcpy(atRight + 4, &gr1, sizeof gr1);
  }
  waiting_ = 0;
}

// One run's rows one at a time (its dots' boxes from left to right + pen): pens wider than
// the lanes, and runs whose rows do not all meet the spans gathered.
void PixelRaster::Stroke::gatherRows(int64_t left, int64_t right, int64_t top) {
  StrokeRows& s = strokeRows();
  const int64_t first = std::max<int64_t>(0, raster_.rowsBegin_ - top);
  const int64_t end = std::min<int64_t>(pen_, int64_t(raster_.rowsEnd_) - top);
  for (int64_t i = first; i < end; ++i) {
    const RowSpan d = s.disc[size_t(i)];
    if (d.l > d.r) continue;
    const int64_t row = top + i;
    const int32_t l = int32_t(left + d.l), r = int32_t(right + d.r);
    int32_t &gl = *s.leftAt(row), &gr = *s.rightAt(row);
    if (gl > gr || (l <= gr + 1 && r + 1 >= gl)) {
      gl = std::min(gl, l);
      gr = std::max(gr, r);
    } else {
      raster_.fillSpan(row, gl, gr, pixel_);
      gl = l;
      gr = r;
    }
  }
}

void PixelRaster::Stroke::dot(int64_t x, int64_t y) {
  if (pen_ <= 1)
    raster_.dot(x, y, pen_, pixel_);
  else
    addDot(x, y);
}

void PixelRaster::Stroke::polyline(const int64_t* xy, size_t points, const DeviceBox* bounds) {
  if (points < 2) return;
  DeviceBox box = {xy[0], xy[1], xy[0], xy[1]};
  if (bounds) {
    box = *bounds;
  } else {
    for (size_t i = 1; i < points; ++i) {
      box.left = std::min(box.left, xy[2 * i]);
      box.right = std::max(box.right, xy[2 * i]);
      box.top = std::min(box.top, xy[2 * i + 1]);
      box.bottom = std::max(box.bottom, xy[2 * i + 1]);
    }
  }
  if (pen_ > 1) {
    // Within the pen's reach of the buffer no segment is clipped.
    const int64_t reach = int64_t(pen_) + 2;
    const bool near = box.left >= -reach && box.top >= -reach && box.right <= raster_.width_ - 1 + reach &&
                      box.bottom <= raster_.height_ - 1 + reach;
    // A chord whose dots all lie above or below the rows written leaves nothing: a band
    // of a banded repaint walks only the chords that reach it.
    const int64_t h = pen_ / 2;
    for (size_t i = 0; i + 1 < points; ++i) {
      const int64_t ay = xy[2 * i + 1], by = xy[2 * i + 3];
      if (std::max(ay, by) - h + pen_ <= raster_.rowsBegin_ || std::min(ay, by) - h >= raster_.rowsEnd_) continue;
      if (near)
        walkWide(xy[2 * i], ay, xy[2 * i + 2], by, false);
      else
        line(xy[2 * i], ay, xy[2 * i + 2], by);
    }
    return;
  }
  if (!raster_.insideImage(box.left, box.top, box.right, box.bottom)) {
    for (size_t i = 0; i + 1 < points; ++i) line(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]);
    return;
  }
  // A thin line inside the buffer: the segments (a curve's are a few pixels each) are
  // walked here, without clipping or a call each.
  // Each walk ends on the next segment's first pixel.
  const bool allRows = raster_.inside(box.left, box.top, box.right, box.bottom);
  const int64_t stride = raster_.stride_, firstRow = raster_.rowsBegin_, endRow = raster_.rowsEnd_;
  const ShortLines::Entry* table = shortLines.forStride(raster_.stride_);
  constexpr int64_t kReach = ShortLines::kReach;
  uint32_t sink;
  const uint32_t pixel = pixel_;  // a local: the stores below could alias the member
  uint32_t* p = raster_.bits_ + xy[1] * stride + xy[0];
  for (size_t i = 0; i + 1 < points; ++i) {
    const int64_t ax = xy[2 * i], ay = xy[2 * i + 1], bx = xy[2 * i + 2], by = xy[2 * i + 3];
    // A segment's pixels lie on the rows between its ends: those leaving the written
    // rows are walked with the rows checked, those beside them not at all.
    if (!allRows && (std::min(ay, by) < firstRow || std::max(ay, by) >= endRow)) {
      if (std::max(ay, by) >= firstRow && std::min(ay, by) < endRow) raster_.thinLineInRows(ax, ay, bx, by, false, pixel);
      p = raster_.bits_ + by * stride + bx;
      continue;
    }
    if (table && uint64_t(bx - ax + kReach) <= uint64_t(2 * kReach) && uint64_t(by - ay + kReach) <= uint64_t(2 * kReach)) {
      const ShortLines::Entry& e = table[(by - ay + kReach) * ShortLines::kSide + (bx - ax + kReach)];
      uint32_t* q = e.empty ? &sink : p;
      for (int32_t offset : e.offsets) q[offset] = pixel;
      p += e.advance;
      continue;
    }
    const int64_t dx = std::llabs(bx - ax), dy = std::llabs(by - ay);
    if (std::max(dx, dy) >= kSplitLength) {
      raster_.thinLine(ax, ay, bx, by, pixel_);
      p = raster_.bits_ + by * stride + bx;
      continue;
    }
    const int64_t columnStep = ax < bx ? 1 : -1, rowStep = ay < by ? stride : -stride;
    const bool xMajor = dx >= dy;
    p = walkShortLine(p, xMajor ? dx : dy, xMajor ? dy : dx, xMajor ? columnStep : rowStep,
                      xMajor ? rowStep : columnStep, pixel_);
  }
}

void PixelRaster::Stroke::line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (pen_ <= 1) {
    raster_.thinLine(x0, y0, x1, y1, pixel_);
    return;
  }
  const int64_t reach = int64_t(pen_) + 2;
  if (std::max(y0, y1) < raster_.rowsBegin_ - reach || std::min(y0, y1) > raster_.rowsEnd_ - 1 + reach || std::max(x0, x1) < -reach ||
      std::min(x0, x1) > raster_.width_ - 1 + reach)
    return;
  int64_t ax = x0, ay = y0, bx = x1, by = y1;
  bool endClipped = false;
  // Ends within the pen's reach of the buffer clip to themselves.
  if (std::min(x0, x1) < -reach || std::min(y0, y1) < -reach || std::max(x0, x1) > raster_.width_ - 1 + reach ||
      std::max(y0, y1) > raster_.height_ - 1 + reach) {
    const double margin = double(reach);
    double fx0 = double(x0), fy0 = double(y0), fx1 = double(x1), fy1 = double(y1);
    if (!clipSegment(fx0, fy0, fx1, fy1, -margin, -margin, raster_.width_ - 1 + margin, raster_.height_ - 1 + margin))
      return;
    endClipped = fx1 != double(x1) || fy1 != double(y1);
    ax = roundNearest(fx0);
    ay = roundNearest(fy0);
    bx = roundNearest(fx1);
    by = roundNearest(fy1);
  }
  walkWide(ax, ay, bx, by, endClipped);
}

// A wide line's dots: one at every point of its walk, the end's only when it was clipped.
inline void PixelRaster::Stroke::walkWide(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool endClipped) {
  const int64_t dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  const int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int64_t err = dx + dy;
  for (;;) {
    if (ax == bx && ay == by) {
      if (endClipped) addDot(ax, ay);
      return;
    }
    addDot(ax, ay);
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
