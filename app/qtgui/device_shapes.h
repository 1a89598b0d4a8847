// Shapes in device pixels with their pens and colours resolved, as the raster takes them:
// QtSurface draws each at once, or keeps a repaint's in a ShapeList and draws them at the
// end in horizontal bands on several threads. A band writes only its rows but places and
// clips every shape as on the whole canvas, and keeps the order of the shapes, so the
// bands leave the pixels of drawing the shapes one after the other.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/qtgui/pixel_raster.h"

namespace zuv {

class FontGlyphs;

struct DeviceShape {
  enum class Kind : uint8_t { Ellipse, Rectangle, Line, Curve, Text, InvertEllipse, InvertRectangle };
  Kind kind = Kind::Line;
  bool filled = false;  // shapes: filled as well as outlined; texts: cells filled first
  int32_t pen = 1;      // pen width in pixels
  uint32_t pixel = 0;   // pen or text pixel
  uint32_t fill = 0;    // fill or text-cell pixel
  // Shapes: the box. Lines: from (left, top) up to (right, bottom). Texts: top-left of the
  // first cell at (left, top).
  DeviceBox box;
  FontGlyphs* glyphs = nullptr;
  std::string_view text;
  const double* curve = nullptr;  // the 7 points of a curve, x and y in turn
};

// Draws one shape.
void drawShape(PixelRaster& raster, const DeviceShape& op);

// A text in glyphs at (x, y), top-left of the first cell.
void drawGlyphs(PixelRaster& raster, FontGlyphs& glyphs, int64_t x, int64_t y, std::string_view text, uint32_t pixel,
                bool opaque, uint32_t backgroundPixel);

class ShapeList {
 public:
  // Starts a list for a canvas of the given size and stride.
  void start(int width, int height, int stride);
  // Keeps a copy of the shape (with its text or curve) unless it cannot reach the canvas.
  // The glyphs a text uses are made here, so the bands only read them.
  void add(const DeviceShape& shape);
  size_t size() const { return count_; }
  // Draws every shape kept onto the raster, in bands on up to `threads` threads (the
  // caller's among them), and empties the list.
  void drawAll(PixelRaster& raster, int threads);
  void clear();

 private:
  // A shape in 32 bytes. data is a curve's or a text's index, or for other shapes with
  // a co-ordinate beyond 32 bits the index of their box in wide_.
  struct alignas(32) Kept {
    std::array<int32_t, 4> box;
    uint32_t pixel, fill;
    uint32_t data;
    uint16_t pen;
    DeviceShape::Kind kind;
    uint8_t flags;  // kFilled, kWide
  };
  static constexpr uint8_t kFilled = 1, kWide = 2;
  struct KeptText {
    FontGlyphs* glyphs;
    int64_t x, y;
    size_t offset, length;
  };
  void keep(const Kept& k);
  DeviceShape shapeAt(uint32_t index) const;
  std::vector<std::pair<int, int>> balancedBands(int first, int end, int count) const;
  struct Rows {
    int32_t top, bottom;  // inclusive, within the canvas
  };

  int width_ = 0, height_ = 0, stride_ = 0;
  std::vector<Kept> shapes_;  // the first count_ are kept shapes
  size_t count_ = 0;
  std::vector<Rows> rows_;  // the rows each shape can reach
  std::vector<DeviceBox> wide_;
  std::vector<KeptText> texts_;
  std::string chars_;
  std::vector<std::array<double, 14>> curves_;
};

}  // namespace zuv
