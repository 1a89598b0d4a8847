// SPDX-License-Identifier: MIT
// Shapes in device pixels with their pens and colours resolved, as the raster takes them:
// QtSurface draws each at once, or keeps a repaint's in a ShapeList whose worker threads
// draw them in horizontal bands (shape_list.h).
#pragma once

#include <cstdint>
#include <string_view>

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

}  // namespace zuv
