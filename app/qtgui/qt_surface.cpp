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

#include "app/qtgui/glyph_cache.h"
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
    : raster_(rasterOf(canvas)), frame_(nullptr, 0, 0, 0), frameOrigin_(frameOrigin) {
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

void QtSurface::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const DeviceBox box = mapBox(left, top, right, bottom);
  if (brush_.style == BrushStyle::Solid)
    raster_.fillAndStrokeEllipse(box, pixelOf(brush_.color), devicePenWidth(), pixelOf(pen_.color));
  else
    raster_.strokeEllipse(box, devicePenWidth(), pixelOf(pen_.color));
}

void QtSurface::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  const DeviceBox box = mapBox(left, top, right, bottom);
  if (brush_.style == BrushStyle::Solid)
    raster_.fillAndStrokeRectangle(box, pixelOf(brush_.color), devicePenWidth(), pixelOf(pen_.color));
  else
    raster_.strokeRectangle(box, devicePenWidth(), pixelOf(pen_.color));
}

void QtSurface::moveTo(int32_t x, int32_t y) { current_ = {x, y}; }

void QtSurface::deviceLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  raster_.line(x0, y0, x1, y1, devicePenWidth(), pixelOf(pen_.color));
}

void QtSurface::lineTo(int32_t x, int32_t y) {
  deviceLine(mapX(current_.x), mapY(current_.y), mapX(x), mapY(y));
  current_ = {x, y};
}

namespace {

// The weights of a cubic's four points at t = s / steps (s = 1 .. steps) as the flattening
// computes them. Every curve with the same step count shares them: the usual counts keep
// theirs.
struct CubicWeights {
  double b0, b1, b2, b3;
};

const CubicWeights* cubicWeights(int steps) {
  constexpr int kKept = 512;
  static std::array<std::vector<CubicWeights>, kKept + 1> kept;
  if (steps > kKept) return nullptr;
  std::vector<CubicWeights>& w = kept[size_t(steps)];
  if (w.empty()) {
    for (int s = 1; s <= steps; ++s) {
      const double t = double(s) / steps, u = 1 - t;
      w.push_back({u * u * u, 3 * u * u * t, 3 * u * t * t, t * t * t});
    }
  }
  return w.data();
}

// A cubic's number of segments: enough that no chord strays more than a quarter pixel
// from the curve (Wang's bound, n = sqrt(3/4 M / tolerance) for M the larger of the
// control points' second differences), at least 1 and at most 512. Curves are mostly
// gentle: a few long chords cost far less than a chord every few pixels.
int cubicSteps(const double* p) {
  constexpr double kTolerance = 0.25;
  double m = 0;
  for (int i = 0; i < 2; ++i) {
    const double ddx = p[2 * i] - 2 * p[2 * i + 2] + p[2 * i + 4], ddy = p[2 * i + 1] - 2 * p[2 * i + 3] + p[2 * i + 5];
    m = std::max(m, std::sqrt(ddx * ddx + ddy * ddy));
  }
  return int(std::clamp(std::ceil(std::sqrt(0.75 * m / kTolerance)), 1.0, 512.0));
}

// roundNearest for values known to lie within 2^52.
int64_t roundSmall(double v) {
  const int64_t t = int64_t(v);
  const double f = v - double(t);
  return t + (f >= 0.5) - (f <= -0.5);
}

}  // namespace

void QtSurface::bezier(const std::array<Point, 7>& points) {
  // Each cubic is flattened into chords within a quarter pixel of it, drawn as one stroke.
  std::array<double, 14> d;
  for (size_t i = 0; i < 7; ++i) {
    d[2 * i] = double(mapX(points[i].x));
    d[2 * i + 1] = double(mapY(points[i].y));
  }
  PixelRaster::Stroke stroke(raster_, devicePenWidth(), pixelOf(pen_.color));
  // The points of a cubic are all computed before any is drawn: their divisions overlap.
  std::array<int64_t, 2 * 513> xy;
  for (int seg = 0; seg < 2; ++seg) {
    const double* p = &d[size_t(seg) * 6];
    const int steps = cubicSteps(p);
    xy[0] = roundNearest(p[0]);
    xy[1] = roundNearest(p[1]);
    // x and y side by side: each lane is the same sum of the same products.
    using Pair = double __attribute__((vector_size(16)));
    const Pair p0 = {p[0], p[1]}, p1 = {p[2], p[3]}, p2 = {p[4], p[5]}, p3 = {p[6], p[7]};
    const CubicWeights* weights = cubicWeights(steps);
    bool small = true;  // the curve stays within its control points' box
    for (int i = 0; i < 8; ++i) small = small && std::fabs(p[i]) < 0x1p50;
    if (weights && small) {
      for (int s = 1; s <= steps; ++s) {
        const CubicWeights& w = weights[s - 1];
        const Pair q = w.b0 * p0 + w.b1 * p1 + w.b2 * p2 + w.b3 * p3;
        xy[2 * size_t(s)] = roundSmall(q[0]);
        xy[2 * size_t(s) + 1] = roundSmall(q[1]);
      }
    } else {
      for (int s = 1; s <= steps; ++s) {
        const double t = double(s) / steps, u = 1 - t;
        const double b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
        const Pair q = b0 * p0 + b1 * p1 + b2 * p2 + b3 * p3;
        xy[2 * size_t(s)] = roundNearest(q[0]);
        xy[2 * size_t(s) + 1] = roundNearest(q[1]);
      }
    }
    // A cubic lies within its control points' box, whole pixels here: so do its rounded
    // points (the weights' sum strays from 1 far too little to round past a half).
    const DeviceBox bounds = {int64_t(std::min({p[0], p[2], p[4], p[6]})), int64_t(std::min({p[1], p[3], p[5], p[7]})),
                              int64_t(std::max({p[0], p[2], p[4], p[6]})), int64_t(std::max({p[1], p[3], p[5], p[7]}))};
    stroke.polyline(xy.data(), size_t(steps) + 1, small ? &bounds : nullptr);
  }
  stroke.dot(roundNearest(d[12]), roundNearest(d[13]));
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

void QtSurface::drawGlyphs(PixelRaster& raster, FontGlyphs& glyphs, int64_t x, int64_t y, std::string_view text,
                           uint32_t pixel, bool opaque, uint32_t backgroundPixel) {
  if (opaque) {
    const int64_t width = glyphs.advance(text);
    raster.fillRectangle({x, y, x + width, y + glyphs.cellHeight()}, backgroundPixel);
  }
  const int64_t baseline = y + glyphs.ascent();
  for (char c : text) {
    if (x > raster.width() + 4096) break;
    Glyph& g = glyphs.glyph(static_cast<unsigned char>(c));
    const std::vector<int32_t>* offsets;
    if (raster.inside(x + g.minX, baseline + g.minDy, x + g.maxX, baseline + g.maxDy) &&
        (offsets = g.offsetsFor(raster.stride()))) {
      raster.plotUnchecked(x, baseline, offsets->data(), offsets->size(), pixel);
    } else {
      for (const GlyphSpan& s : g.spans) raster.fillSpan(baseline + s.dy, x + s.x0, x + s.x1, pixel);
    }
    x += g.advance;
  }
}

void QtSurface::text(int32_t x, int32_t y, std::string_view text) {
  FontGlyphs* glyphs = currentGlyphs();
  if (!glyphs || text.empty()) return;
  drawGlyphs(raster_, *glyphs, mapX(x), mapY(y), text, pixelOf(textColor_), background_ == TextBackground::Opaque,
             pixelOf(backgroundColor_));
}

void QtSurface::multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) {
  FontGlyphs* glyphs = currentGlyphs();
  if (!glyphs) return;
  const int64_t dx = mapX(x);
  int64_t dy = mapY(y);
  forEachTextLine(text, [&](std::string_view line) {
    const int64_t lineX = align == TextAlign::Right ? dx - glyphs->advance(line) : dx;
    if (!line.empty())
      drawGlyphs(raster_, *glyphs, lineX, dy, line, pixelOf(textColor_), background_ == TextBackground::Opaque,
                 pixelOf(backgroundColor_));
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
  raster_.invertEllipse(mapBox(left, top, right, bottom));
}

void QtSurface::invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  raster_.invertRectangle(mapBox(left, top, right, bottom));
}

void QtSurface::frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) {
  if (!hasFrame_ || text.empty()) return;
  drawGlyphs(frame_, glyphsFor(FontFace::TimesNewRoman, 12), int64_t(x) - frameOrigin_.x(),
             int64_t(y) - frameOrigin_.y(), text, pixelOf(style.color),
             style.background == TextBackground::Opaque, pixelOf(style.backgroundColor));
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
