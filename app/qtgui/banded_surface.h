// A drawing surface that keeps what is drawn on it as a log and draws it on the canvas in
// horizontal bands on several threads, which start while the drawing is still being
// made. Every band replays the whole log clipped to its rows, so the picture is exactly
// the one a QtSurface would draw; it is complete once the surface has finished.
#pragma once

#include <QImage>
#include <QPoint>
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "app/qtgui/drawing_log.h"
#include "app/qtgui/qt_surface.h"
#include "platform/surface.h"

namespace zuv {

class BandedSurface : public Surface {
 public:
  // threads 0: one per processor (at most kMaxThreads); 1 draws on the calling thread.
  explicit BandedSurface(QImage& canvas, QImage* frameStrip = nullptr, QPoint frameOrigin = {}, int threads = 0);
  ~BandedSurface() override;  // finishes
  BandedSurface(const BandedSurface&) = delete;
  BandedSurface& operator=(const BandedSurface&) = delete;

  static constexpr int kMaxThreads = 8;
  // Drawings with fewer shapes than this are drawn on the calling thread alone.
  static constexpr size_t kMinShapesForThreads = 256;

  // Completes the picture on the canvas (and the frame texts on the strip); the surface
  // can then be drawn on again.
  void finish();

  Pen selectPen(const Pen& pen) override;
  Brush selectBrush(const Brush& brush) override;
  Font selectFont(const Font& font) override;
  Color setTextColor(Color color) override;
  TextBackground setTextBackground(TextBackground mode) override;
  Color setBackgroundColor(Color color) override;
  Pen pen() const override { return state_.pen(); }
  Brush brush() const override { return state_.brush(); }
  Font font() const override { return state_.font(); }
  Color textColor() const override { return state_.textColor(); }
  void setMapping(const SurfaceMapping& mapping) override;
  SurfaceMapping mapping() const override { return state_.mapping(); }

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

 private:
  struct FrameText {
    int32_t x, y;
    std::string text;
    FrameTextStyle style;
  };
  void addShape();
  void logState();
  void startBands();
  void drawBands();
  // Replays the log (waiting for entries still to come) onto a surface drawing rows
  // firstRow..endRow-1; shapes beside them are passed over.
  void replay(Surface& target, int firstRow, int endRow) const;

  // Follows every state change (for the getters and text measures) and draws the frame
  // texts; the canvas is drawn by surfaces on bands of its raster.
  QtSurface state_;
  int threads_;
  DrawingLog log_;  // the drawing, as operations with their operands
  // State the QtSurface has no getter for.
  Point current_;  // the pen position lines start from
  TextBackground background_ = TextBackground::Opaque;
  Color backgroundColor_ = kWhite;
  size_t shapes_ = 0;
  std::vector<FrameText> frameTexts_;
  // The bands, handed out in turn to the threads that draw.
  bool started_ = false;
  int bands_ = 0;
  std::atomic<int> nextBand_{0};
  std::function<void()> bandJob_;
};

}  // namespace zuv
