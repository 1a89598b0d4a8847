// Drawing kept as a log of operations and replayed in bands on the paint workers.
#include "app/qtgui/banded_surface.h"

#include <algorithm>
#include <thread>

#include "app/qtgui/paint_workers.h"

namespace zuv {

namespace {

enum Op : uint8_t {
  kPen,
  kBrush,
  kFont,
  kTextColor,
  kTextBackground,
  kBackgroundColor,
  kMapping,
  kEllipse,
  kRectangle,
  kMoveTo,
  kLineTo,
  kBezier,
  kText,
  kMultiLineText,
  kInvertEllipse,
  kInvertRectangle,
};

using Box = std::array<int32_t, 4>;

int defaultThreads() {
  return int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, BandedSurface::kMaxThreads));
}

// Bands of at least this many rows, a few per thread so that crowded rows are shared out.
constexpr int kMinBandRows = 16, kBandsPerThread = 2;

}  // namespace

BandedSurface::BandedSurface(QImage& canvas, QImage* frameStrip, QPoint frameOrigin, int threads)
    : state_(canvas, frameStrip, frameOrigin),
      threads_(threads > 0 ? std::min(threads, kMaxThreads) : defaultThreads()) {
  threads_ = std::max(1, std::min(threads_, state_.raster().height() / kMinBandRows));
  bandJob_ = [this] { drawBands(); };
  logState();
}

// A log starts with the whole state, as the surfaces replaying it start from their own.
void BandedSurface::logState() {
  log_.add(kPen, state_.pen());
  log_.add(kBrush, state_.brush());
  log_.add(kFont, state_.font());
  log_.add(kTextColor, state_.textColor());
  log_.add(kTextBackground, background_);
  log_.add(kBackgroundColor, backgroundColor_);
  log_.add(kMapping, state_.mapping());
  log_.add(kMoveTo, current_);
}

BandedSurface::~BandedSurface() { finish(); }

void BandedSurface::replay(Surface& s) const {
  DrawingLog::Reader r(log_);
  uint8_t op;
  while (r.next(op)) {
    switch (op) {
      case kPen: s.selectPen(r.get<Pen>()); break;
      case kBrush: s.selectBrush(r.get<Brush>()); break;
      case kFont: s.selectFont(r.get<Font>()); break;
      case kTextColor: s.setTextColor(r.get<Color>()); break;
      case kTextBackground: s.setTextBackground(r.get<TextBackground>()); break;
      case kBackgroundColor: s.setBackgroundColor(r.get<Color>()); break;
      case kMapping: s.setMapping(r.get<SurfaceMapping>()); break;
      case kEllipse: {
        const Box b = r.get<Box>();
        s.ellipse(b[0], b[1], b[2], b[3]);
        break;
      }
      case kRectangle: {
        const Box b = r.get<Box>();
        s.rectangle(b[0], b[1], b[2], b[3]);
        break;
      }
      case kInvertEllipse: {
        const Box b = r.get<Box>();
        s.invertEllipse(b[0], b[1], b[2], b[3]);
        break;
      }
      case kInvertRectangle: {
        const Box b = r.get<Box>();
        s.invertRectangle(b[0], b[1], b[2], b[3]);
        break;
      }
      case kMoveTo: {
        const Point p = r.get<Point>();
        s.moveTo(p.x, p.y);
        break;
      }
      case kLineTo: {
        const Point p = r.get<Point>();
        s.lineTo(p.x, p.y);
        break;
      }
      case kBezier: s.bezier(r.get<std::array<Point, 7>>()); break;
      case kText: {
        const Point p = r.get<Point>();
        s.text(p.x, p.y, r.text());
        break;
      }
      case kMultiLineText: {
        const Point p = r.get<Point>();
        const TextAlign align = r.get<TextAlign>();
        s.multiLineText(p.x, p.y, r.text(), align);
        break;
      }
    }
  }
}

void BandedSurface::drawBands() {
  const PixelRaster& whole = state_.raster();
  const int64_t rows = whole.height();
  for (int b; (b = nextBand_.fetch_add(1)) < bands_;) {
    QtSurface band(whole.rows(int(rows * b / bands_), int(rows * (b + 1) / bands_)));
    replay(band);
  }
}

// Once the drawing is large enough, the workers start on their bands and follow the log
// as it is written.
void BandedSurface::startBands() {
  started_ = true;
  bands_ = std::min(threads_ * kBandsPerThread, state_.raster().height() / kMinBandRows);
  nextBand_.store(0);
  PaintWorkers::instance().start(threads_ - 1, bandJob_);
}

void BandedSurface::addShape() {
  if (++shapes_ == kMinShapesForThreads && threads_ > 1) startBands();
}

void BandedSurface::finish() {
  log_.close();
  if (started_) {
    drawBands();
    PaintWorkers::instance().wait();
  } else if (shapes_ > 0) {
    QtSurface whole(state_.raster());
    replay(whole);
  }
  started_ = false;
  log_.clear();
  shapes_ = 0;
  logState();
  for (const FrameText& t : frameTexts_) state_.frameText(t.x, t.y, t.text, t.style);
  frameTexts_.clear();
}

Pen BandedSurface::selectPen(const Pen& pen) {
  if (pen == state_.pen()) return pen;
  log_.add(kPen, pen);
  return state_.selectPen(pen);
}

Brush BandedSurface::selectBrush(const Brush& brush) {
  if (brush == state_.brush()) return brush;
  log_.add(kBrush, brush);
  return state_.selectBrush(brush);
}

Font BandedSurface::selectFont(const Font& font) {
  if (font == state_.font()) return font;
  log_.add(kFont, font);
  return state_.selectFont(font);
}

Color BandedSurface::setTextColor(Color color) {
  log_.add(kTextColor, color);
  return state_.setTextColor(color);
}

TextBackground BandedSurface::setTextBackground(TextBackground mode) {
  background_ = mode;
  log_.add(kTextBackground, mode);
  return state_.setTextBackground(mode);
}

Color BandedSurface::setBackgroundColor(Color color) {
  backgroundColor_ = color;
  log_.add(kBackgroundColor, color);
  return state_.setBackgroundColor(color);
}

void BandedSurface::setMapping(const SurfaceMapping& mapping) {
  log_.add(kMapping, mapping);
  state_.setMapping(mapping);
}

void BandedSurface::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  log_.add(kEllipse, Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  log_.add(kRectangle, Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  log_.add(kInvertEllipse, Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  log_.add(kInvertRectangle, Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::moveTo(int32_t x, int32_t y) {
  current_ = {x, y};
  log_.add(kMoveTo, current_);
}

void BandedSurface::lineTo(int32_t x, int32_t y) {
  current_ = {x, y};
  log_.add(kLineTo, current_);
  addShape();
}

void BandedSurface::bezier(const std::array<Point, 7>& points) {
  log_.add(kBezier, points);
  addShape();
}

void BandedSurface::text(int32_t x, int32_t y, std::string_view text) {
  state_.prepareGlyphs(text);  // before the entry can be read
  log_.addWithText(kText, text, Point{x, y});
  addShape();
}

void BandedSurface::multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) {
  state_.prepareGlyphs(text);
  log_.addWithText(kMultiLineText, text, Point{x, y}, align);
  addShape();
}

Size BandedSurface::measureMultiLineText(std::string_view text) { return state_.measureMultiLineText(text); }

void BandedSurface::frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) {
  frameTexts_.push_back({x, y, std::string(text), style});
}

}  // namespace zuv
