// Span drawing on a 32-bit pixel buffer (0xffRRGGBB): filled and outlined ellipses and
// rectangles, lines with round pens, and colour inversion, all clipped to the buffer.
// Shapes are integer-exact, so drawing the same shape in the background colour or
// inverting the same region twice restores every pixel.
#pragma once

#include <cstdint>
#include <vector>

namespace zuv {

// A box in device pixels: the shape covers columns left..right-1 and rows top..bottom-1.
struct DeviceBox {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
};

class PixelRaster {
 public:
  PixelRaster(uint32_t* bits, int width, int height, int stridePixels)
      : bits_(bits), width_(width), height_(height), stride_(stridePixels) {}

  int width() const { return width_; }
  int height() const { return height_; }

  // Columns x0..x1 (inclusive) of row y, clipped.
  void fillSpan(int64_t y, int64_t x0, int64_t x1, uint32_t pixel) {
    if (uint64_t(y) >= uint64_t(height_)) return;
    if (x0 < 0) x0 = 0;
    if (x1 >= width_) x1 = width_ - 1;
    uint32_t* p = bits_ + y * int64_t(stride_) + x0;
    for (int64_t n = x1 - x0; n >= 0; --n) *p++ = pixel;
  }
  void invertSpan(int64_t y, int64_t x0, int64_t x1);
  // Pixels at offsets (for this buffer's stride) from (x, y); inside() must hold for every
  // one of them, nothing is checked.
  void plotUnchecked(int64_t x, int64_t y, const std::vector<int64_t>& offsets, uint32_t pixel) {
    uint32_t* base = bits_ + y * int64_t(stride_) + x;
    for (int64_t o : offsets) base[o] = pixel;
  }
  bool inside(int64_t left, int64_t top, int64_t right, int64_t bottom) const {
    return left >= 0 && top >= 0 && right < width_ && bottom < height_;
  }
  int stride() const { return stride_; }

  void fillEllipse(const DeviceBox& box, uint32_t pixel);
  void strokeEllipse(const DeviceBox& box, int penWidth, uint32_t pixel);
  void invertEllipse(const DeviceBox& box);

  void fillRectangle(const DeviceBox& box, uint32_t pixel);
  void strokeRectangle(const DeviceBox& box, int penWidth, uint32_t pixel);
  void invertRectangle(const DeviceBox& box);

  // A line from (x0, y0) up to but not including (x1, y1), with a round pen of the width.
  void line(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int penWidth, uint32_t pixel);
  // One pen dot at (x, y).
  void dot(int64_t x, int64_t y, int penWidth, uint32_t pixel);

 private:
  void thinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, uint32_t pixel);
  template <typename SpanFn>
  void ellipseRows(const DeviceBox& box, SpanFn&& span) const;
  template <typename SpanFn>
  void ellipseOutline(const DeviceBox& box, SpanFn&& span) const;
  template <typename SpanFn>
  void ringRows(const DeviceBox& outer, const DeviceBox& inner, SpanFn&& span) const;

  uint32_t* bits_;
  int width_, height_, stride_;
};

// Boxes with right < left or bottom < top are turned the right way round.
DeviceBox normalized(DeviceBox box);

}  // namespace zuv
