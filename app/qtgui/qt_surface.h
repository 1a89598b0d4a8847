// SPDX-License-Identifier: MIT
// The drawing surface on a QImage: the canvas picture of the editor and of "zuv render",
// and optionally the window-frame strip that shows the file name and pointer read-out.
#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

#include "app/qtgui/device_shapes.h"
#include "app/qtgui/pixel_raster.h"
#include "platform/surface.h"

namespace zuv {

class FontGlyphs;
class ShapeList;

// Shapes are drawn by an integer span rasterizer straight into the image (GDI-like boxes:
// right and bottom edges excluded), texts from cached unantialiased glyphs, so erasing in
// white and inverting twice restore pixels exactly. The images must outlive the surface
// and must not be copied or resized while it exists. The shapes of a batch (a full
// repaint) are drawn by worker threads in bands of rows while it goes on (see ShapeList).
class QtSurface : public Surface {
 public:
  // frameStrip, when given, receives the frame texts; frameOrigin is the position of its
  // top-left pixel in window-frame coordinates.
  explicit QtSurface(QImage& canvas, QImage* frameStrip = nullptr, QPoint frameOrigin = {});
  ~QtSurface() override;
  QtSurface(const QtSurface&) = delete;
  QtSurface& operator=(const QtSurface&) = delete;

  // The worker threads that draw a batch's bands; with none every shape is drawn on the
  // caller's thread. A negative count restores the default, PaintThreads::defaultCount(),
  // with which batches are drawn on the caller's thread for a while when the workers
  // could take little of the last one.
  static void setBandWorkers(int workers);
  static int bandWorkers();

  void beginBatch() override;
  void endBatch() override;

  // Fills the canvas with the colour before anything else is drawn on it: as the first
  // shape of a batch opened first (so each band clears its own rows), else at once.
  void clearCanvas(Color color);

  Pen selectPen(const Pen& pen) override;
  Brush selectBrush(const Brush& brush) override;
  Font selectFont(const Font& font) override;
  Color setTextColor(Color color) override;
  TextBackground setTextBackground(TextBackground mode) override;
  Color setBackgroundColor(Color color) override;
  Pen pen() const override { return pen_; }
  Brush brush() const override { return brush_; }
  Font font() const override { return font_; }
  Color textColor() const override { return textColor_; }
  void setMapping(const SurfaceMapping& mapping) override;
  SurfaceMapping mapping() const override { return mapping_; }

  void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void bezier(const std::array<Point, 7>& points) override;
  void text(int32_t x, int32_t y, std::string_view text) override;
  void multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) override;
  Size measureMultiLineText(std::string_view text) override;
  void invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) override;

  // Outside a batch (the erase and draw passes) every shape's reach is added to
  // drawnRegion, a long line's or curve's piece by piece. repaintOnly draws on a scratch
  // copy of the canvas's geometry, cleared to white in the region, keeps only the shapes that
  // reach the region, and copies the region into the canvas when the surface is destroyed.
  std::optional<PictureBox> pictureSize() const override { return PictureBox{0, 0, canvas_.width(), canvas_.height()}; }
  std::optional<PictureRegion> drawnRegion() const override { return drawn_; }
  bool repaintOnly(const PictureRegion& region) override;

  // The image pixel of a colour value.
  static uint32_t pixelOf(Color color) { return 0xFF000000u | ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF); }

 private:
  // Draws the shape now, or keeps it while a batch is open.
  void put(const DeviceShape& shape);
  // The canvas's clear, when one is waiting.
  void putClear();
  // A shape of the current pen and brush over the mapped box.
  DeviceShape shapeOf(DeviceShape::Kind kind, int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  void textLine(FontGlyphs& glyphs, int64_t x, int64_t y, std::string_view text);

  int64_t mapX(int64_t x) const {
    if (pow2_) return ((x * scale_) >> shiftRight_) - mapping_.originX;
    return mapSlow(x, mapping_.originX);
  }
  int64_t mapY(int64_t y) const {
    if (pow2_) return ((y * scale_) >> shiftRight_) - mapping_.originY;
    return mapSlow(y, mapping_.originY);
  }
  int64_t mapSlow(int64_t v, int64_t origin) const;
  int64_t mapLength(int64_t length) const;
  DeviceBox mapBox(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    return {mapX(left), mapY(top), mapX(right), mapY(bottom)};
  }
  // The pen's width in pixels, kept up to date with the pen and the mapping.
  int devicePenWidth() const { return penPixels_; }
  void updatePen();
  // The glyphs of the current font at its mapped size; nullptr when it maps below a pixel.
  FontGlyphs* currentGlyphs();

  // The pixels the shape can write, within the canvas.
  PictureBox reachOf(const DeviceShape& shape) const;
  // The reach, as pieces along a line or curve, added to drawn_.
  void addReach(const DeviceShape& shape);
  PictureBox withinCanvas(PictureBox box) const;
  void copyRegionToCanvas();

  PixelRaster raster_;
  PixelRaster canvas_;  // the canvas itself, also while raster_ is the scratch copy
  PictureRegion drawn_;
  bool inBatch_ = false;
  bool regionOnly_ = false;
  PictureRegion region_;
  // The region by tiles of kTile pixels a side, for a quick test of each shape.
  static constexpr int kTileShift = 5;
  std::vector<uint8_t> regionTiles_;
  int64_t tileColumns_ = 0, tileRows_ = 0;
  bool meetsRegion(const PictureBox& reach) const;
  PixelRaster frame_;
  bool hasFrame_ = false;
  QPoint frameOrigin_;

  Pen pen_;
  Brush brush_ = Brush::white();
  Font font_{FontFace::Arial, 16, false};
  Color textColor_ = kBlack;
  Color backgroundColor_ = kWhite;
  TextBackground background_ = TextBackground::Opaque;
  SurfaceMapping mapping_;
  // When the factor is a power of two, device = world * scale_ >> shiftRight_ (one of
  // them 1 or 0), the exact form of the view's zoom levels.
  bool pow2_ = true;
  int64_t scale_ = 1;
  int shiftRight_ = 0;
  int penPixels_ = 1;
  int64_t fontPixels_ = 16;  // the font's height mapped
  Point current_;
  // The glyph set of the last text drawn, kept to skip the cache lookup.
  FontGlyphs* lastGlyphs_ = nullptr;
  ShapeList* list_ = nullptr;  // while a batch is open
  bool clearWaits_ = false;
  uint32_t clearPixel_ = 0;
  bool* listInUse_ = nullptr;
  FontFace lastFace_ = FontFace::Arial;
  int lastSize_ = 0;
};

// Makes sure a QGuiApplication exists (fonts need one), on the offscreen platform when
// no platform is chosen; for zuv, tests and benchmarks.
void ensureGuiApplication();

}  // namespace zuv
