// Shapes in device pixels with their pens and colours resolved, as the raster takes them:
// QtSurface draws each at once, or keeps a repaint's in a ShapeList whose worker threads
// draw them in horizontal bands. A band writes only its rows but places and clips every
// shape as on the whole canvas, and keeps the order of the shapes, so the bands leave the
// pixels of drawing the shapes one after the other.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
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

// The shapes of one repaint. Once there are enough of them, worker threads draw them
// while more are added: each worker owns a band of rows and draws, in order, the shapes
// that reach it as they come. The bands are shared out by the shapes that met them in the
// previous repaint.
class ShapeList {
 public:
  ShapeList() = default;
  ~ShapeList();
  ShapeList(const ShapeList&) = delete;
  ShapeList& operator=(const ShapeList&) = delete;

  // False for a while after a repaint whose workers could take little of the drawing
  // (other programs keep them from their CPUs): the caller then draws without a list.
  bool bandingPays();
  // Starts a list for the raster (which must outlive finish()), drawn by that many worker
  // threads; with none the shapes are drawn on this thread by finish().
  void start(const PixelRaster& raster, int workers);
  // Keeps a copy of the shape (with its text or curve) unless it cannot reach the canvas.
  // The glyphs a text uses are made here, so the workers only read them.
  void add(const DeviceShape& shape);
  size_t size() const { return count_; }
  // Returns when every shape is drawn, and empties the list.
  void finish();
  // Empties the list without drawing what is left (the workers must be done).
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
  struct Rows {
    int32_t top, bottom;  // inclusive, within the canvas
  };
  // The published count's top bit: no more shapes will come.
  static constexpr uint64_t kLast = uint64_t(1) << 63;

  // Where the shapes are kept, as the workers read it.
  struct Stored {
    const Kept* shapes;
    const Rows* rows;
    const DeviceBox* wide;
    const KeptText* texts;
    const char* chars;
    const std::array<double, 14>* curves;
    DeviceShape shapeAt(size_t index) const;
  };
  Stored stored() const;
  void keep(const Kept& k);
  // What a repaint's threads spent, in nanoseconds: this one recording, the workers
  // drawing (not waiting), this one drawing its own rows.
  struct Timing {
    double recording, workersBusy, ownDrawing;
  };
  // This thread's rows and `count` workers' bands below them, in that order.
  std::vector<std::pair<int, int>> balancedBands(int count, const Timing& timing, double* ownShare) const;
  // This thread's share from which banding is left alone, and for how many repaints.
  static constexpr double kAloneShare = 0.8;
  static constexpr int kAloneRepaints = 32;
  int aloneFor_ = 0;
  // The share of the shapes this thread draws after recording them, for recording that
  // takes recordingShare of the time drawing them does.
  static double ownShareFor(int workers, double recordingShare);
  // What recording takes of drawing's time before a repaint has measured it.
  static constexpr double kRecordingShare = 0.3;
  void startWorkers();
  // Makes the first `value` shapes visible to the workers; with wake, sleeping ones draw them.
  void publish(uint64_t value, bool wake = true);
  // Waits until the workers have drawn every shape published, so the storage may move.
  void drain();
  void drawBand(size_t band);

  PixelRaster raster_{nullptr, 0, 0, 0};
  int workers_ = 0;
  bool workersRunning_ = false;
  std::vector<Kept> shapes_;  // the first count_ are kept shapes
  size_t count_ = 0;
  std::vector<Rows> rows_;  // the rows each shape can reach
  std::vector<DeviceBox> wide_;
  std::vector<KeptText> texts_;
  std::string chars_;
  std::vector<std::array<double, 14>> curves_;
  // The workers' bands and how far each has drawn; the bands for the next repaint. This
  // thread draws the rows above them once it has recorded the shapes.
  std::vector<std::pair<int, int>> bands_, nextBands_;
  std::pair<int, int> ownRows_, nextOwnRows_;
  std::chrono::steady_clock::time_point recordingFrom_;
  std::atomic<int64_t> busyNanoseconds_{0};  // the workers' time drawing, not waiting
  std::unique_ptr<std::atomic<uint64_t>[]> drawn_;
  // On a cache line of its own: the workers wait on it while this thread adds shapes.
  alignas(64) std::atomic<uint64_t> published_{0};
  char pad_[64 - sizeof(std::atomic<uint64_t>)] = {};
  std::function<void(int)> task_;
};

}  // namespace zuv
