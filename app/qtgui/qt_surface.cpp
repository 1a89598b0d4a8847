// SPDX-License-Identifier: MIT
// The drawing surface on a QImage.
#include "app/qtgui/qt_surface.h"

#include <QGuiApplication>
#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/qtgui/device_shapes.h"
#include "app/qtgui/glyph_cache.h"
#include "app/qtgui/paint_threads.h"
#include "app/qtgui/shape_list.h"
#include "app/qtgui/vector_state.h"
#include "platform/text_lines.h"

namespace zuv {

namespace {

// A canvas is written all over at every paint: on small pages most of its pixel rows sit
// on pages the processor holds no address translation for. Its whole 2 MB pages are asked
// to be backed by huge pages, once per buffer (the editor keeps its canvas), and those
// already in use are merged at once where the system can (Linux 6.1 and later) unless
// the picture is too large to be worth the copy.
void preferHugePages(uchar* bits, qsizetype bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  constexpr uintptr_t kMergeLimit = uintptr_t(64) << 20;
  constexpr int kMadvCollapse = 25;  // MADV_COLLAPSE, not in every libc's headers yet
  static uintptr_t lastStart = 0, lastEnd = 0;
  const uintptr_t from = reinterpret_cast<uintptr_t>(bits);
  const uintptr_t start = (from + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (from + uintptr_t(bytes)) & ~(kHugePage - 1);
  if (end <= start || (start == lastStart && end == lastEnd)) return;
  lastStart = start;
  lastEnd = end;
  void* at = reinterpret_cast<void*>(start);
  if (madvise(at, end - start, MADV_HUGEPAGE) == 0 && end - start <= kMergeLimit)
    madvise(at, end - start, kMadvCollapse);
#else
  (void)bits;
  (void)bytes;
#endif
}

PixelRaster rasterOf(QImage& image) {
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
      image.format() != QImage::Format_ARGB32_Premultiplied)
    image = image.convertToFormat(QImage::Format_RGB32);
  uchar* bits = image.bits();
  preferHugePages(bits, image.sizeInBytes());
  return PixelRaster(reinterpret_cast<uint32_t*>(bits), image.width(), image.height(),
                     int(image.bytesPerLine() / 4));
}

bool isPowerOfTwo(int64_t v) { return v > 0 && (v & (v - 1)) == 0; }

int64_t clampQuotient(__int128 q) {
  if (q > INT64_MAX / 4) return INT64_MAX / 4;
  if (q < INT64_MIN / 4) return INT64_MIN / 4;
  return int64_t(q);
}

// floor(v * numerator / denominator), limited to a quarter of the 64-bit range; in 64 bits
// when the product fits.
int64_t scaleFloor(int64_t v, int64_t numerator, int64_t denominator) {
  int64_t a;
  if (!__builtin_mul_overflow(v, numerator, &a)) {
    int64_t q = a / denominator;
    if ((a % denominator != 0) && ((a < 0) != (denominator < 0))) --q;
    return clampQuotient(q);
  }
  const __int128 wide = __int128(v) * numerator;
  __int128 q = wide / denominator;
  if ((wide % denominator != 0) && ((wide < 0) != (denominator < 0))) --q;
  return clampQuotient(q);
}

}  // namespace

QtSurface::QtSurface(QImage& canvas, QImage* frameStrip, QPoint frameOrigin)
    : raster_(rasterOf(canvas)), canvas_(raster_), frame_(nullptr, 0, 0, 0), frameOrigin_(frameOrigin) {
  clearUpperVectorState();  // the picture may just have been filled by Qt
  if (frameStrip && !frameStrip->isNull()) {
    frame_ = rasterOf(*frameStrip);
    hasFrame_ = true;
  }
  updatePen();
  fontPixels_ = mapLength(font_.height);
}

Pen QtSurface::selectPen(const Pen& pen) {
  const Pen old = std::exchange(pen_, pen);
  updatePen();
  return old;
}
Brush QtSurface::selectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Font QtSurface::selectFont(const Font& font) {
  // Copied whole: member by member, the returned value is assembled through memory.
  Font old;
  std::memcpy(&old, &font_, sizeof(Font));
  std::memcpy(&font_, &font, sizeof(Font));
  if (font.height != old.height) fontPixels_ = mapLength(font.height);
  return old;
}
Color QtSurface::setTextColor(Color color) { return std::exchange(textColor_, color); }
TextBackground QtSurface::setTextBackground(TextBackground mode) { return std::exchange(background_, mode); }
Color QtSurface::setBackgroundColor(Color color) { return std::exchange(backgroundColor_, color); }

void QtSurface::setMapping(const SurfaceMapping& mapping) {
  mapping_ = mapping;
  if (mapping_.numerator <= 0 || mapping_.denominator <= 0) mapping_.numerator = mapping_.denominator = 1;
  pow2_ = isPowerOfTwo(mapping_.numerator) && isPowerOfTwo(mapping_.denominator);
  if (pow2_) {
    const int shift =
        std::countr_zero(uint64_t(mapping_.numerator)) - std::countr_zero(uint64_t(mapping_.denominator));
    pow2_ = shift <= 20 && shift >= -40;
    scale_ = shift > 0 ? int64_t(1) << shift : 1;
    shiftRight_ = shift < 0 ? -shift : 0;
  }
  updatePen();
  fontPixels_ = mapLength(font_.height);
}

void QtSurface::updatePen() {
  penPixels_ = int(std::clamp<int64_t>(mapLength(pen_.width), 1, 4096));
}

int64_t QtSurface::mapSlow(int64_t v, int64_t origin) const {
  return scaleFloor(v, mapping_.numerator, mapping_.denominator) - origin;
}

int64_t QtSurface::mapLength(int64_t length) const {
  // Powers of two: the same rounding by shifts (pens and fonts are selected at every shape).
  if (pow2_ && length >= 0 && length < (int64_t(1) << 40))
    return shiftRight_ ? (length + (int64_t(1) << (shiftRight_ - 1))) >> shiftRight_ : length * scale_;
  const int64_t d = mapping_.denominator;
  int64_t scaled;
  if (!__builtin_mul_overflow(length, mapping_.numerator, &scaled) && !__builtin_add_overflow(scaled, d / 2, &scaled))
    return scaled / d;
  return int64_t((__int128(length) * mapping_.numerator + d / 2) / d);
}

PictureBox QtSurface::reachOf(const DeviceShape& shape) const {
  PictureBox r;
  const int64_t pen = shape.pen + 2;
  switch (shape.kind) {
    case DeviceShape::Kind::Ellipse:
    case DeviceShape::Kind::Rectangle:
    case DeviceShape::Kind::InvertEllipse:
    case DeviceShape::Kind::InvertRectangle:
    case DeviceShape::Kind::Line: {
      const DeviceBox b = normalized(shape.box);
      r = {b.left - pen, b.top - pen, b.right + pen + 1, b.bottom + pen + 1};
      break;
    }
    case DeviceShape::Kind::Curve: {
      double left = shape.curve[0], right = left, top = shape.curve[1], bottom = top;
      for (int i = 1; i < 7; ++i) {
        left = std::min(left, shape.curve[2 * i]), right = std::max(right, shape.curve[2 * i]);
        top = std::min(top, shape.curve[2 * i + 1]), bottom = std::max(bottom, shape.curve[2 * i + 1]);
      }
      auto clamped = [](double v) { return int64_t(std::clamp(v, -0x1p50, 0x1p50)); };
      r = {clamped(std::floor(left)) - pen, clamped(std::floor(top)) - pen, clamped(std::ceil(right)) + pen + 1,
           clamped(std::ceil(bottom)) + pen + 1};
      break;
    }
    case DeviceShape::Kind::Text: {
      // Glyphs may reach a little beyond their cells: a cell's height on every side. No
      // glyph advances more than two cells' height (measuring costs more than the shape).
      const int64_t cell = shape.glyphs->cellHeight();
      const int64_t x = shape.box.left, y = shape.box.top;
      r = {x - cell, y - cell, x + 2 * cell * int64_t(shape.text.size()) + cell, y + 2 * cell};
      break;
    }
  }
  return withinCanvas(r);
}

PictureBox QtSurface::withinCanvas(PictureBox r) const {
  r.left = std::max<int64_t>(r.left, 0), r.top = std::max<int64_t>(r.top, 0);
  r.right = std::min<int64_t>(r.right, canvas_.width()), r.bottom = std::min<int64_t>(r.bottom, canvas_.height());
  return r;
}

void QtSurface::addReach(const DeviceShape& shape) {
  // A line's pixels lie within half a pixel of it, a cubic within the control points of each
  // of its pieces: eight pieces each, grown by the pen, cover them.
  constexpr int kPieces = 8;
  const double pen = shape.pen + 2;
  auto addPiece = [&](double left, double top, double right, double bottom) {
    auto clamped = [](double v) { return int64_t(std::clamp(v, -0x1p50, 0x1p50)); };
    drawn_.add(withinCanvas({clamped(std::floor(left - pen)), clamped(std::floor(top - pen)),
                             clamped(std::ceil(right + pen)) + 1, clamped(std::ceil(bottom + pen)) + 1}));
  };
  if (shape.kind == DeviceShape::Kind::Line) {
    const double x0 = double(shape.box.left), y0 = double(shape.box.top);
    const double dx = double(shape.box.right) - x0, dy = double(shape.box.bottom) - y0;
    for (int i = 0; i < kPieces; ++i) {
      const double a = double(i) / kPieces, b = double(i + 1) / kPieces;
      addPiece(std::min(x0 + a * dx, x0 + b * dx), std::min(y0 + a * dy, y0 + b * dy),
               std::max(x0 + a * dx, x0 + b * dx), std::max(y0 + a * dy, y0 + b * dy));
    }
    return;
  }
  if (shape.kind == DeviceShape::Kind::Curve) {
    for (int seg = 0; seg < 2; ++seg) {
      const double* p = shape.curve + 6 * seg;
      for (int i = 0; i < kPieces; ++i) {
        // The piece from t0 to t1 of the cubic, by its control points (de Casteljau).
        const double t0 = double(i) / kPieces, t1 = double(i + 1) / kPieces;
        auto at = [&](double t, int k) {
          const double u = 1 - t;
          return u * u * u * p[k] + 3 * u * u * t * p[2 + k] + 3 * u * t * t * p[4 + k] + t * t * t * p[6 + k];
        };
        auto slope = [&](double t, int k) {
          const double u = 1 - t;
          return 3 * (u * u * (p[2 + k] - p[k]) + 2 * u * t * (p[4 + k] - p[2 + k]) + t * t * (p[6 + k] - p[4 + k]));
        };
        const double h = (t1 - t0) / 3;
        double xs[4], ys[4];
        xs[0] = at(t0, 0), ys[0] = at(t0, 1), xs[3] = at(t1, 0), ys[3] = at(t1, 1);
        xs[1] = xs[0] + h * slope(t0, 0), ys[1] = ys[0] + h * slope(t0, 1);
        xs[2] = xs[3] - h * slope(t1, 0), ys[2] = ys[3] - h * slope(t1, 1);
        addPiece(*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
                 *std::max_element(ys, ys + 4));
      }
    }
    return;
  }
  drawn_.add(reachOf(shape));
}

void QtSurface::put(const DeviceShape& shape) {
  if (clearWaits_) putClear();
  if (regionOnly_) {
    if (!meetsRegion(reachOf(shape))) return;
  } else if (!inBatch_) {
    addReach(shape);
  }
  if (list_)
    list_->add(shape);
  else
    drawShape(raster_, shape);
}

namespace {

// The scratch copy a region repaint draws on: the canvas's geometry, kept between repaints.
std::vector<uint32_t>& regionScratch() {
  thread_local std::vector<uint32_t> scratch;
  return scratch;
}

}  // namespace

bool QtSurface::repaintOnly(const PictureRegion& region) {
  // A canvas being cleared, or a second region, is drawn as it comes.
  if (clearWaits_ || regionOnly_ || list_) return false;
  std::vector<uint32_t>& scratch = regionScratch();
  try {
    scratch.resize(size_t(canvas_.stride()) * size_t(canvas_.height()));
  } catch (...) {
    return false;
  }
  raster_ = PixelRaster(scratch.data(), canvas_.width(), canvas_.height(), canvas_.stride());
  regionOnly_ = true;
  region_ = PictureRegion();
  for (const PictureBox& box : region.boxes()) region_.add(withinCanvas(box));
  // Only the region's rows are written: a long line or curve that reaches it is walked there.
  raster_ = raster_.rows(int(region_.bounds().top), int(region_.bounds().bottom));
  tileColumns_ = (int64_t(canvas_.width()) >> kTileShift) + 1;
  tileRows_ = (int64_t(canvas_.height()) >> kTileShift) + 1;
  regionTiles_.assign(size_t(tileColumns_ * tileRows_), 0);
  for (const PictureBox& r : region_.boxes()) {
    // Cleared as kept: merging may have grown a box over a gap between two.
    raster_.fillRectangle({r.left, r.top, r.right, r.bottom}, pixelOf(kWhite));
    for (int64_t ty = r.top >> kTileShift; ty <= (r.bottom - 1) >> kTileShift; ++ty)
      for (int64_t tx = r.left >> kTileShift; tx <= (r.right - 1) >> kTileShift; ++tx)
        regionTiles_[size_t(ty * tileColumns_ + tx)] = 1;
  }
  return true;
}

bool QtSurface::meetsRegion(const PictureBox& reach) const {
  if (reach.empty()) return false;
  // No tile of the region under the shape: it cannot reach it. Otherwise the boxes decide.
  bool tile = false;
  for (int64_t ty = reach.top >> kTileShift; ty <= (reach.bottom - 1) >> kTileShift && !tile; ++ty)
    for (int64_t tx = reach.left >> kTileShift; tx <= (reach.right - 1) >> kTileShift && !tile; ++tx)
      tile = regionTiles_[size_t(ty * tileColumns_ + tx)];
  return tile && region_.meets(reach);
}

void QtSurface::copyRegionToCanvas() {
  if (!regionOnly_) return;
  regionOnly_ = false;
  const uint32_t* from = regionScratch().data();
  for (const PictureBox& r : region_.boxes()) {
    for (int64_t y = r.top; y < r.bottom; ++y) {
      const int64_t at = y * canvas_.stride() + r.left;
      std::memcpy(canvas_.pixelsAt(at), from + at, size_t(r.right - r.left) * sizeof(uint32_t));
    }
  }
  raster_ = canvas_;
}

void QtSurface::clearCanvas(Color color) {
  clearWaits_ = true;
  clearPixel_ = pixelOf(color);
}

void QtSurface::putClear() {
  clearWaits_ = false;
  DeviceShape clear;
  clear.kind = DeviceShape::Kind::Rectangle;
  clear.box = {0, 0, raster_.width(), raster_.height()};
  clear.filled = true;
  clear.pixel = clear.fill = clearPixel_;
  put(clear);
}

DeviceShape QtSurface::shapeOf(DeviceShape::Kind kind, int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  DeviceShape shape;
  shape.kind = kind;
  shape.box = mapBox(left, top, right, bottom);
  shape.pen = devicePenWidth();
  shape.pixel = pixelOf(pen_.color);
  shape.filled = brush_.style == BrushStyle::Solid;
  shape.fill = pixelOf(brush_.color);
  return shape;
}

void QtSurface::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  put(shapeOf(DeviceShape::Kind::Ellipse, left, top, right, bottom));
}

void QtSurface::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  put(shapeOf(DeviceShape::Kind::Rectangle, left, top, right, bottom));
}

void QtSurface::moveTo(int32_t x, int32_t y) { current_ = {x, y}; }

void QtSurface::lineTo(int32_t x, int32_t y) {
  DeviceShape shape = shapeOf(DeviceShape::Kind::Line, current_.x, current_.y, x, y);
  put(shape);
  current_ = {x, y};
}

void QtSurface::bezier(const std::array<Point, 7>& points) {
  std::array<double, 14> d;
  for (size_t i = 0; i < 7; ++i) {
    d[2 * i] = double(mapX(points[i].x));
    d[2 * i + 1] = double(mapY(points[i].y));
  }
  DeviceShape shape = shapeOf(DeviceShape::Kind::Curve, 0, 0, 0, 0);
  shape.curve = d.data();
  put(shape);
}

FontGlyphs* QtSurface::currentGlyphs() {
  const int64_t px = fontPixels_;
  if (px < 1) return nullptr;
  const int size = int(std::min<int64_t>(px, 2048));
  if (!lastGlyphs_ || lastFace_ != font_.face || lastSize_ != size) {
    lastGlyphs_ = &glyphsFor(font_.face, size);
    lastFace_ = font_.face;
    lastSize_ = size;
  }
  return lastGlyphs_;
}

void QtSurface::textLine(FontGlyphs& glyphs, int64_t x, int64_t y, std::string_view text) {
  DeviceShape shape;
  shape.kind = DeviceShape::Kind::Text;
  shape.box = {x, y, x, y};
  shape.glyphs = &glyphs;
  shape.text = text;
  shape.pixel = pixelOf(textColor_);
  shape.filled = background_ == TextBackground::Opaque;
  shape.fill = pixelOf(backgroundColor_);
  put(shape);
}

void QtSurface::text(int32_t x, int32_t y, std::string_view text) {
  FontGlyphs* glyphs = currentGlyphs();
  if (!glyphs || text.empty()) return;
  textLine(*glyphs, mapX(x), mapY(y), text);
}

void QtSurface::multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) {
  FontGlyphs* glyphs = currentGlyphs();
  if (!glyphs) return;
  const int64_t dx = mapX(x);
  int64_t dy = mapY(y);
  forEachTextLine(text, [&](std::string_view line) {
    const int64_t lineX = align == TextAlign::Right ? dx - glyphs->advance(line) : dx;
    if (!line.empty()) textLine(*glyphs, lineX, dy, line);
    dy += glyphs->cellHeight();
  });
}

Size QtSurface::measureMultiLineText(std::string_view text) {
  FontGlyphs* glyphs = currentGlyphs();
  if (!glyphs) return {};
  int64_t width = 0, height = 0;
  forEachTextLine(text, [&](std::string_view line) {
    width = std::max(width, glyphs->advance(line));
    height += glyphs->cellHeight();
  });
  // Back to world units.
  auto toWorld = [&](int64_t v) {
    return int32_t(std::clamp<int64_t>(v * mapping_.denominator / mapping_.numerator, 0, INT32_MAX));
  };
  return {toWorld(width), toWorld(height)};
}

void QtSurface::invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  put(shapeOf(DeviceShape::Kind::InvertEllipse, left, top, right, bottom));
}

void QtSurface::invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  put(shapeOf(DeviceShape::Kind::InvertRectangle, left, top, right, bottom));
}

void QtSurface::frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) {
  if (!hasFrame_ || text.empty()) return;
  // Glyphs of their own: their pixel offsets are for the strip's stride, not the canvas's.
  static FontGlyphs frameGlyphs(FontFace::TimesNewRoman, 12);
  drawGlyphs(frame_, frameGlyphs, int64_t(x) - frameOrigin_.x(),
             int64_t(y) - frameOrigin_.y(), text, pixelOf(style.color),
             style.background == TextBackground::Opaque, pixelOf(style.backgroundColor));
}

namespace {

int bandWorkerSetting = -1;  // negative: the default

// The list of the batch being drawn on this thread; its storage is kept between repaints.
ShapeList& threadShapeList() {
  thread_local ShapeList list;
  return list;
}

}  // namespace

void QtSurface::setBandWorkers(int workers) { bandWorkerSetting = workers; }

int QtSurface::bandWorkers() { return bandWorkerSetting >= 0 ? bandWorkerSetting : PaintThreads::defaultCount(); }

void QtSurface::beginBatch() {
  clearUpperVectorState();
  inBatch_ = true;
  // One batch at a time on a thread: a second surface's batch draws at once.
  thread_local bool listInUse = false;
  // With the default workers a batch is left to this thread while they would not pay.
  if (list_ || listInUse || bandWorkers() < 1 || (bandWorkerSetting < 0 && !threadShapeList().bandingPays())) return;
  ShapeList& list = threadShapeList();
  try {
    list.start(raster_, bandWorkers());
  } catch (...) {
    list.clear();  // out of memory: this batch is drawn as it comes
    return;
  }
  list_ = &list;
  listInUse_ = &listInUse;
  listInUse = true;
  if (clearWaits_) putClear();
}

void QtSurface::endBatch() {
  inBatch_ = false;
  if (!list_) return;
  ShapeList* list = std::exchange(list_, nullptr);
  try {
    list->finish();
  } catch (...) {
    // Out of memory while drawing: the rest of this repaint is lost, the next one draws it.
    list->clear();
  }
  *std::exchange(listInUse_, nullptr) = false;
}

QtSurface::~QtSurface() {
  endBatch();
  if (clearWaits_) putClear();  // nothing was drawn
  copyRegionToCanvas();
}

namespace {

QtMessageHandler previousHandler = nullptr;

// Headless runs usually have no runtime directory; Qt's note about it is noise there.
void quietStartupHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set"))) return;
  if (previousHandler) previousHandler(type, context, message);
}

}  // namespace

void ensureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "zuv";
  static char* argv[] = {name, nullptr};
  previousHandler = qInstallMessageHandler(quietStartupHandler);
  static QGuiApplication* app = new QGuiApplication(argc, argv);
  (void)app;
}

}  // namespace zuv
