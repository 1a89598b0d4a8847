// Drawing kept as a log of operations and replayed in bands on the paint workers.
#include "app/qtgui/banded_surface.h"

#include <algorithm>
#include <climits>
#include <thread>

#include "app/qtgui/paint_workers.h"

namespace zuv {

namespace {

// Records drawing calls as opcodes with operands in a log and replays that log onto horizontal
// slices of the canvas. State changes also go to state_, which works out the rows each shape can
// touch, so that a band can pass over shapes that miss it. Once enough shapes have come, workers
// replay while recording goes on; finish() closes the log, takes bands itself and waits for the
// workers. Smaller drawings are replayed once, inside finish(). Whatever operands a recording
// method writes after an opcode, replay() must read back with the same types in the same order.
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

// hardware_concurrency() may return 0 when the count is unknown, which the clamp turns into 1; 16
// processors give 8.
int defaultThreads() {
  return int(std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, BandedSurface::kMaxThreads));
}

// Bands of at least this many rows, a few per thread so that crowded rows are shared out.
constexpr int kMinBandRows = 16, kBandsPerThread = 2;

}  // namespace

BandedSurface::BandedSurface(QImage& canvas, QImage* frameStrip, QPoint frameOrigin, int threads)
    : state_(canvas, frameStrip, frameOrigin),
      threads_(threads > 0 ? std::min(threads, kMaxThreads) : defaultThreads()) {
  // No more threads than there are bands of the least height: a canvas of 100 rows allows 100 / 16
  // = 6. One of fewer than 16 rows gives 0, raised to 1, which keeps the drawing on the calling
  // thread.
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

// The workers use the log and the band counter of this object, so they must be done before its
// members go.
BandedSurface::~BandedSurface() { finish(); }

namespace {

// A shape's entry starts with the rows it can change.
struct ShapeRows {
  // Both ends are included: for a band of rows 16 to 32, a shape with rows 10..15 is passed over
  // and one with 10..16 is drawn.
  int32_t first, last;
};

// Clamping keeps far-off rows on their own side of the canvas: row 2147483648 becomes 2147483647,
// where a plain cast would wrap it to a negative row.
ShapeRows shapeRows(const QtSurface::Rows& rows) {
  auto clamp = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  return {clamp(rows.first), clamp(rows.last)};
}

// The drawing state a band has read but not yet handed to its surface: shapes off the
// band's rows are passed over without it.
struct PendingState {
  // The eight flags fill the uint8_t of changed; a ninth needs a wider type.
  enum Change : uint8_t {
    kPenChanged = 1,
    kBrushChanged = 2,
    kFontChanged = 4,
    kTextColorChanged = 8,
    kBackgroundChanged = 16,
    kBackgroundColorChanged = 32,
    kMappingChanged = 64,
    kPositionChanged = 128,
  };
  Pen pen;
  Brush brush;
  Font font;
  Color textColor = kBlack, backgroundColor = kWhite;
  TextBackground background = TextBackground::Opaque;
  SurfaceMapping mapping;
  Point position;
  uint8_t changed = 0;

  template <typename T>
  void set(T& field, const T& value, Change change) {
    // Only the last value counts: three pens chosen between two shapes drawn in a band cost its
    // surface one selectPen.
    field = value;
    changed |= change;
  }
  void applyTo(Surface& s) {
    if (!changed) return;
    // The mapping goes first, so the settings after it reach the surface with the new mapping in
    // force.
    if (changed & kMappingChanged) s.setMapping(mapping);
    if (changed & kPenChanged) s.selectPen(pen);
    if (changed & kBrushChanged) s.selectBrush(brush);
    if (changed & kFontChanged) s.selectFont(font);
    if (changed & kTextColorChanged) s.setTextColor(textColor);
    if (changed & kBackgroundChanged) s.setTextBackground(background);
    if (changed & kBackgroundColorChanged) s.setBackgroundColor(backgroundColor);
    if (changed & kPositionChanged) s.moveTo(position.x, position.y);
    changed = 0;
  }
};

}  // namespace

void BandedSurface::replay(Surface& s, int firstRow, int endRow) const {
  // Every call reads with its own reader and pending state, so bands can stand at different places
  // in the log.
  DrawingLog::Reader r(log_);
  PendingState state;
  uint8_t op;
  // Whether the shape whose entry comes next reaches the rows; if so, the state first.
  auto drawn = [&] {
    // The rows are consumed whether or not the shape is drawn, leaving the reader at the operands,
    // which the caller must then read or skip.
    const ShapeRows rows = r.get<ShapeRows>();
    if (rows.last < firstRow || rows.first >= endRow) return false;
    state.applyTo(s);
    return true;
  };
  while (r.next(op)) {
    switch (op) {
      case kPen: state.set(state.pen, r.get<Pen>(), PendingState::kPenChanged); break;
      case kBrush: state.set(state.brush, r.get<Brush>(), PendingState::kBrushChanged); break;
      case kFont: state.set(state.font, r.get<Font>(), PendingState::kFontChanged); break;
      case kTextColor: state.set(state.textColor, r.get<Color>(), PendingState::kTextColorChanged); break;
      case kTextBackground:
        state.set(state.background, r.get<TextBackground>(), PendingState::kBackgroundChanged);
        break;
      case kBackgroundColor:
        state.set(state.backgroundColor, r.get<Color>(), PendingState::kBackgroundColorChanged);
        break;
      case kMapping: state.set(state.mapping, r.get<SurfaceMapping>(), PendingState::kMappingChanged); break;
      case kMoveTo: state.set(state.position, r.get<Point>(), PendingState::kPositionChanged); break;
      case kEllipse:
      case kRectangle:
      case kInvertEllipse:
      case kInvertRectangle: {
        if (!drawn()) {
          // The size must match the operands that follow the rows, or the next opcode would be
          // read from the middle of this entry.
          r.skip(sizeof(Box));
          break;
        }
        const Box b = r.get<Box>();
        if (op == kEllipse) s.ellipse(b[0], b[1], b[2], b[3]);
        if (op == kRectangle) s.rectangle(b[0], b[1], b[2], b[3]);
        if (op == kInvertEllipse) s.invertEllipse(b[0], b[1], b[2], b[3]);
        if (op == kInvertRectangle) s.invertRectangle(b[0], b[1], b[2], b[3]);
        break;
      }
      case kLineTo: {
        // This comes before the end point is read into the state, since it may hand over the
        // pending position, the line's start.
        const bool draw = drawn();
        const Point p = r.get<Point>();
        // A drawn line leaves the surface's own position at its end. A skipped one only records
        // that end, so that the next visible line still starts in the right place.
        if (draw)
          s.lineTo(p.x, p.y);
        else
          state.set(state.position, p, PendingState::kPositionChanged);
        break;
      }
      case kBezier: {
        if (!drawn()) {
          r.skip(sizeof(std::array<Point, 7>));
          break;
        }
        s.bezier(r.get<std::array<Point, 7>>());
        break;
      }
      case kText: {
        const bool draw = drawn();
        const Point p = r.get<Point>();
        // The text is read even for a skipped shape, because its length varies and the reader has
        // to get past it.
        const std::string_view text = r.text();
        if (draw) s.text(p.x, p.y, text);
        break;
      }
      case kMultiLineText: {
        const bool draw = drawn();
        const Point p = r.get<Point>();
        const TextAlign align = r.get<TextAlign>();
        const std::string_view text = r.text();
        if (draw) s.multiLineText(p.x, p.y, text, align);
        break;
      }
    }
  }
}

void BandedSurface::drawBands() {
  const PixelRaster& whole = state_.raster();
  const int64_t rows = whole.height();
  // Each fetch_add hands a band to one thread only. The counter runs past bands_ as threads find
  // nothing left, so startBands() resets it.
  for (int b; (b = nextBand_.fetch_add(1)) < bands_;) {
    // Neighbouring bands share a boundary, leaving no gap or overlap: 100 rows in 6 bands give
    // 0..16, 16..33 and so on to 83..100, ends excluded. The product is taken in 64 bits.
    const int first = int(rows * b / bands_), end = int(rows * (b + 1) / bands_);
    QtSurface band(whole.rows(first, end));
    replay(band, first, end);
  }
}

// Once the drawing is large enough, the workers start on their bands and follow the log
// as it is written.
void BandedSurface::startBands() {
  started_ = true;
  // With more than one thread the canvas has at least 32 rows, so there are at least two bands.
  // For 100 rows and 6 threads it is min(12, 6) = 6.
  bands_ = std::min(threads_ * kBandsPerThread, state_.raster().height() / kMinBandRows);
  nextBand_.store(0);
  // One worker fewer than threads_, as the calling thread joins in at finish(). The band count and
  // counter are set before this, since workers read them at once.
  PaintWorkers::instance().start(threads_ - 1, bandJob_);
}

void BandedSurface::addShape() {
  // The test for equality starts the workers once per drawing, at the 256th shape; later shapes
  // only add to the log.
  if (++shapes_ == kMinShapesForThreads && threads_ > 1) startBands();
}

void BandedSurface::finish() {
  // Closing comes before any replay on this thread, which would otherwise wait for entries that
  // only this thread could add.
  log_.close();
  if (started_) {
    drawBands();
    // drawBands() returns when no band is left to hand out, though workers may still be drawing
    // theirs; the log can't be cleared until they are done.
    PaintWorkers::instance().wait();
  } else if (shapes_ > 0) {
    QtSurface whole(state_.raster());
    replay(whole, INT32_MIN, INT32_MAX);
  }
  started_ = false;
  log_.clear();
  shapes_ = 0;
  logState();
  // Frame texts bypass the log and are drawn by state_ on this thread, after the bands are
  // complete.
  for (const FrameText& t : frameTexts_) state_.frameText(t.x, t.y, t.text, t.style);
  frameTexts_.clear();
}

Pen BandedSurface::selectPen(const Pen& pen) {
  // Choosing the pen already in use adds no entry, which every band would have to read.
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
  log_.add(kEllipse, shapeRows(state_.boxRows(top, bottom, true)), Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  log_.add(kRectangle, shapeRows(state_.boxRows(top, bottom, true)), Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  log_.add(kInvertEllipse, shapeRows(state_.boxRows(top, bottom, false)), Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  log_.add(kInvertRectangle, shapeRows(state_.boxRows(top, bottom, false)), Box{left, top, right, bottom});
  addShape();
}

void BandedSurface::moveTo(int32_t x, int32_t y) {
  // state_ is not told of moves, so the start of the next line is kept here.
  current_ = {x, y};
  log_.add(kMoveTo, current_);
}

void BandedSurface::lineTo(int32_t x, int32_t y) {
  // The rows depend on the old current_.y, so current_ moves to the line's end only afterwards.
  log_.add(kLineTo, shapeRows(state_.lineRows(current_.y, y)), Point{x, y});
  current_ = {x, y};
  addShape();
}

void BandedSurface::bezier(const std::array<Point, 7>& points) {
  log_.add(kBezier, shapeRows(state_.curveRows(points)), points);
  addShape();
}

void BandedSurface::text(int32_t x, int32_t y, std::string_view text) {
  state_.prepareGlyphs(text);  // before the entry can be read
  log_.addWithText(kText, text, shapeRows(state_.textRows(y, text, false)), Point{x, y});
  addShape();
}

void BandedSurface::multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) {
  state_.prepareGlyphs(text);
  log_.addWithText(kMultiLineText, text, shapeRows(state_.textRows(y, text, true)), Point{x, y}, align);
  addShape();
}

Size BandedSurface::measureMultiLineText(std::string_view text) { return state_.measureMultiLineText(text); }

void BandedSurface::frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) {
  // The text is copied because the caller's view need not last until finish().
  frameTexts_.push_back({x, y, std::string(text), style});
}

}  // namespace zuv
