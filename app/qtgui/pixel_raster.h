// SPDX-License-Identifier: MIT
// Span drawing on a 32-bit pixel buffer (0xffRRGGBB): filled and outlined ellipses and
// rectangles, lines with round pens, and colour inversion, all clipped to the buffer.
// Shapes are integer-exact, so drawing the same shape in the background colour or
// inverting the same region twice restores every pixel.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace zuv {

// A box in device pixels: the shape covers columns left..right-1 and rows top..bottom-1.
struct DeviceBox {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
};

// Boxes with right < left or bottom < top are turned the right way round.
inline DeviceBox normalized(DeviceBox box) {
  if (box.right < box.left) std::swap(box.left, box.right);
  if (box.bottom < box.top) std::swap(box.top, box.bottom);
  return box;
}

// std::llround (nearest, halves away from zero) without the library call.
inline int64_t roundNearest(double v) {
  if (!(v > -0x1p62 && v < 0x1p62)) return std::llround(v);
  const int64_t t = int64_t(v);  // towards zero; v - t is exact
  const double f = v - double(t);
  return t + (f >= 0.5) - (f <= -0.5);
}

// Stores the pixel at base + offsets[0..count-1].
inline void storeAtOffsets(uint32_t* base, const int32_t* offsets, size_t count, uint32_t pixel) {
  size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    base[offsets[i]] = pixel;
    base[offsets[i + 1]] = pixel;
    base[offsets[i + 2]] = pixel;
    base[offsets[i + 3]] = pixel;
  }
  for (; i < count; ++i) base[offsets[i]] = pixel;
}

class PixelRaster {
 public:
  PixelRaster(uint32_t* bits, int width, int height, int stridePixels)
      : bits_(bits), width_(width), height_(height), stride_(stridePixels), rowsEnd_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  // The pixel at an offset from the buffer's start.
  uint32_t* pixelsAt(int64_t offset) const { return bits_ + offset; }

  // The same buffer with writes kept to rows first..end-1. Shapes are still placed and
  // clipped as in the whole buffer, so bands drawn one by one (in any order, on any
  // threads) leave exactly the pixels of drawing the whole buffer.
  PixelRaster rows(int first, int end) const {
    PixelRaster band = *this;
    band.rowsBegin_ = std::clamp(first, rowsBegin_, rowsEnd_);
    band.rowsEnd_ = std::clamp(end, band.rowsBegin_, rowsEnd_);
    return band;
  }
  int firstRow() const { return rowsBegin_; }
  int endRow() const { return rowsEnd_; }
  // Whether rows top..bottom (inclusive) can hold a written pixel.
  bool reachesRows(int64_t top, int64_t bottom) const { return bottom >= rowsBegin_ && top < rowsEnd_; }

  // Columns x0..x1 (inclusive) of row y, clipped.
  void fillSpan(int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
    if (y < rowsBegin_ || y >= rowsEnd_) return;
    if (x0 < 0) x0 = 0;
    if (x1 >= width_) x1 = width_ - 1;
    uint32_t* p = bits_ + y * int64_t(stride_) + x0;
    for (int64_t n = x1 - x0; n >= 0; --n) *p++ = pixel;
  }
  void invertSpan(int64_t y, int64_t x0, int64_t x1);
  // Pixels at offsets (for this buffer's stride) from (x, y); inside() must hold for every
  // one of them, nothing is checked.
  void plotUnchecked(int64_t x, int64_t y, const int32_t* offsets, size_t count, uint32_t pixel) {
    storeAtOffsets(bits_ + y * int64_t(stride_) + x, offsets, count, pixel);
  }
  // Whether every pixel of the box (right and bottom included) may be written.
  bool inside(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
    return left >= 0 && top >= rowsBegin_ && right < width_ && bottom < rowsEnd_;
  }

  void fillEllipse(const DeviceBox& box, uint32_t pixel);
  void strokeEllipse(const DeviceBox& box, int penWidth, uint32_t pixel);
  // The pixels of fillEllipse followed by strokeEllipse, each written once.
  void fillAndStrokeEllipse(const DeviceBox& box, uint32_t fillPixel, int penWidth, uint32_t penPixel);
  void invertEllipse(const DeviceBox& box);

  void fillRectangle(const DeviceBox& box, uint32_t pixel);
  void strokeRectangle(const DeviceBox& box, int penWidth, uint32_t pixel);
  // The pixels of fillRectangle followed by strokeRectangle, each written once.
  void fillAndStrokeRectangle(const DeviceBox& box, uint32_t fillPixel, int penWidth, uint32_t penPixel);
  void invertRectangle(const DeviceBox& box);

  // A line from (x0, y0) up to but not including (x1, y1), with a round pen of the width.
  void line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int penWidth, uint32_t pixel);
  // One pen dot at (x, y).
  void dot(int64_t x, int64_t y, int penWidth, uint32_t pixel);

  // Lines and dots of one pen: a pen wider than a pixel is a dot at every point of the
  // line, so the dots are gathered into row spans and each pixel is written once, when
  // the stroke ends. Pixels come out as those of line() and dot() called in turn.
  class Stroke {
   public:
    Stroke(PixelRaster& raster, int penWidth, uint32_t pixel);
    ~Stroke();
    Stroke(const Stroke&) = delete;
    Stroke& operator=(const Stroke&) = delete;
    void line(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
    // The lines between consecutive points of xy (x, y pairs); bounds, when given, is a box
    // (right and bottom included) known to hold every point.
    void polyline(const int64_t* xy, size_t points, const DeviceBox* bounds = nullptr);
    void dot(int64_t x, int64_t y);

   private:
    static constexpr size_t kBatch = 128;
    void addDot(int64_t x, int64_t y);
    void walkWide(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool endClipped);
    void gather();
    void gatherRows(int64_t left, int64_t right, int64_t top);
    PixelRaster& raster_;
    int pen_;
    uint32_t pixel_;
    bool gathering_ = false;  // dots are gathered (else drawn one by one)
    // Dots waiting to be merged, as runs (first x, last x, y) of dots side by side in a
    // row; only dots that reach the buffer.
    size_t waiting_ = 0;
    int32_t dots_[3 * kBatch];
  };

 private:
  // Rows first..end-1 of a box (relative to its top) that lie on the rows written.
  struct RowRange {
    int64_t first, end;
  };
  RowRange rowsOf(const DeviceBox& box) const;
  void thinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel);
  // The part of a thin line's walk (ends inside the buffer) that falls on the writable rows.
  void thinLineInRows(int64_t ax, int64_t ay, int64_t bx, int64_t by, bool endClipped, uint32_t pixel);
  bool insideImage(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
    return left >= 0 && top >= 0 && right < width_ && bottom < height_;
  }
  // Row y from column x0 up to but not including x1, clipped to the buffer's columns; the
  // row must be inside the buffer.
  void fillRow(int64_t y, int64_t x0, int64_t x1, uint32_t pixel);
  template <typename SpanFn>
  void ellipseRows(const DeviceBox& box, SpanFn&& span) const;
  template <typename SpanFn>
  void ringRows(const DeviceBox& outer, const DeviceBox& inner, SpanFn&& span) const;
  void outlineWithInterior(const DeviceBox& box, const uint32_t* fillPixel, uint32_t penPixel);

  uint32_t* bits_;
  int width_, height_, stride_;
  int rowsBegin_ = 0, rowsEnd_;  // the rows that are written
};

}  // namespace zuv
