// Device-space shapes and the list a banded repaint keeps them in.
#include "app/qtgui/device_shapes.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/qtgui/glyph_cache.h"
#include "app/qtgui/paint_threads.h"

namespace zuv {

namespace {

// The weights of a cubic's four points at t = s / steps (s = 1 .. steps) as the flattening
// computes them. Every curve with the same step count shares them: the usual counts keep
// theirs.
struct CubicWeights {
  double b0, b1, b2, b3;
};

const CubicWeights* cubicWeights(int steps) {
  constexpr int kKept = 512;
  thread_local std::array<std::vector<CubicWeights>, kKept + 1> kept;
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

// Two cubics (points 0..3 and 3..6), each flattened into chords within a quarter pixel of
// it, drawn as one stroke.
void drawCurve(PixelRaster& raster, const double* d, int pen, uint32_t pixel) {
  // The curve lies within its control points' box: one wholly beside the rows written,
  // with the pen's reach, draws nothing.
  {
    double top = d[1], bottom = d[1], left = d[0], right = d[0];
    for (size_t i = 1; i < 7; ++i) {
      left = std::min(left, d[2 * i]);
      right = std::max(right, d[2 * i]);
      top = std::min(top, d[2 * i + 1]);
      bottom = std::max(bottom, d[2 * i + 1]);
    }
    const double reach = double(pen) + 2;
    if (bottom < raster.firstRow() - reach || top > raster.endRow() + reach || right < -reach ||
        left > raster.width() + reach)
      return;
  }
  PixelRaster::Stroke stroke(raster, pen, pixel);
  // The points of a cubic are all computed before any is drawn: their divisions overlap.
  std::array<int64_t, 2 * 513> xy;
  const double reach = double(pen) + 2;
  for (int seg = 0; seg < 2; ++seg) {
    const double* p = &d[size_t(seg) * 6];
    // A cubic lies within its control points' box: one whose rows miss the rows written
    // (with the pen's reach) leaves nothing.
    if (std::max({p[1], p[3], p[5], p[7]}) < raster.firstRow() - reach ||
        std::min({p[1], p[3], p[5], p[7]}) > raster.endRow() + reach)
      continue;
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

}  // namespace

void drawGlyphs(PixelRaster& raster, FontGlyphs& glyphs, int64_t x, int64_t y, std::string_view text, uint32_t pixel,
                bool opaque, uint32_t backgroundPixel) {
  if (opaque) {
    const int64_t width = glyphs.advance(text);
    raster.fillRectangle({x, y, x + width, y + glyphs.cellHeight()}, backgroundPixel);
  }
  const int64_t baseline = y + glyphs.ascent();
  for (char c : text) {
    if (x > raster.width() + 4096) break;
    Glyph& g = glyphs.glyph(static_cast<unsigned char>(c));
    const std::vector<int32_t>* offsets;
    if (!raster.reachesRows(baseline + g.minDy, baseline + g.maxDy)) {
      // above or below the rows written
    } else if (raster.inside(x + g.minX, baseline + g.minDy, x + g.maxX, baseline + g.maxDy) &&
        (offsets = g.offsetsFor(raster.stride()))) {
      raster.plotUnchecked(x, baseline, offsets->data(), offsets->size(), pixel);
    } else {
      for (const GlyphSpan& s : g.spans) raster.fillSpan(baseline + s.dy, x + s.x0, x + s.x1, pixel);
    }
    x += g.advance;
  }
}

void drawShape(PixelRaster& raster, const DeviceShape& shape) {
  switch (shape.kind) {
    case DeviceShape::Kind::Ellipse:
      if (shape.filled)
        raster.fillAndStrokeEllipse(shape.box, shape.fill, shape.pen, shape.pixel);
      else
        raster.strokeEllipse(shape.box, shape.pen, shape.pixel);
      break;
    case DeviceShape::Kind::Rectangle:
      if (shape.filled)
        raster.fillAndStrokeRectangle(shape.box, shape.fill, shape.pen, shape.pixel);
      else
        raster.strokeRectangle(shape.box, shape.pen, shape.pixel);
      break;
    case DeviceShape::Kind::Line: raster.line(shape.box.left, shape.box.top, shape.box.right, shape.box.bottom, shape.pen, shape.pixel); break;
    case DeviceShape::Kind::Curve: drawCurve(raster, shape.curve, shape.pen, shape.pixel); break;
    case DeviceShape::Kind::Text:
      drawGlyphs(raster, *shape.glyphs, shape.box.left, shape.box.top, shape.text, shape.pixel, shape.filled, shape.fill);
      break;
    case DeviceShape::Kind::InvertEllipse: raster.invertEllipse(shape.box); break;
    case DeviceShape::Kind::InvertRectangle: raster.invertRectangle(shape.box); break;
  }
}

namespace {

bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

}  // namespace

// Shapes kept before the workers are started; how often the count the workers see is
// brought up to date, and how often sleeping workers are woken to draw what has come
// (each wake-up costs each worker a system call and a reschedule).
constexpr size_t kStreamFrom = 2048, kPublishEvery = 512, kWakeEvery = 4096;

ShapeList::~ShapeList() { finish(); }

void ShapeList::start(const PixelRaster& raster, int workers) {
  finish();
  recordingFrom_ = std::chrono::steady_clock::now();
  raster_ = raster;
  workers_ = raster.firstRow() < raster.endRow() ? workers : 0;
  clear();  // the storage keeps its room: it rarely has to move under the workers
}

bool ShapeList::bandingPays() {
  if (aloneFor_ == 0) return true;
  --aloneFor_;
  return false;
}

void ShapeList::clear() {
  rows_.clear();
  count_ = 0;
  wide_.clear();
  texts_.clear();
  chars_.clear();
  curves_.clear();
}

void ShapeList::startWorkers() {
  if (workers_ < 1) return;
  bands_ = nextBands_;
  ownRows_ = nextOwnRows_;
  const int first = raster_.firstRow(), rows = raster_.endRow() - first;
  if (bands_.size() != size_t(workers_) || ownRows_.first != first || bands_.front().first != ownRows_.second ||
      bands_.back().second != first + rows) {
    // Even bands, this thread's the share the workers' count suggests.
    const int own = int(rows * ownShareFor(workers_, kRecordingShare));
    ownRows_ = {first, first + own};
    bands_.clear();
    for (int k = 0; k < workers_; ++k)
      bands_.push_back({first + own + int(int64_t(rows - own) * k / workers_),
                        first + own + int(int64_t(rows - own) * (k + 1) / workers_)});
  }
  busyNanoseconds_.store(0, std::memory_order_relaxed);
  drawn_ = std::make_unique<std::atomic<uint64_t>[]>(bands_.size());
  for (size_t k = 0; k < bands_.size(); ++k) drawn_[k].store(0, std::memory_order_relaxed);
  published_.store(0, std::memory_order_relaxed);
  task_ = [this](int k) { drawBand(size_t(k)); };
  try {
    PaintThreads::shared().start(int(bands_.size()), int(bands_.size()), task_);
    workersRunning_ = true;
  } catch (...) {
    workers_ = 0;  // no worker could be started: finish() draws on this thread
  }
}

void ShapeList::publish(uint64_t value, bool wake) {
#if defined(__SSE2__)
  _mm_sfence();  // the streamed shapes are seen before the count
#endif
  published_.store(value, std::memory_order_release);
  if (wake) published_.notify_all();
}

void ShapeList::drain() {
  if (!workersRunning_) return;
  publish(count_);
  for (size_t k = 0; k < bands_.size(); ++k) {
    uint64_t seen = drawn_[k].load(std::memory_order_acquire);
    while (seen < count_) {
      drawn_[k].wait(seen, std::memory_order_acquire);
      seen = drawn_[k].load(std::memory_order_acquire);
    }
  }
}

// A worker's band: the shapes published so far that reach its rows, in order, then waits
// for more until the last has come.
void ShapeList::drawBand(size_t k) {
  const auto [top, end] = bands_[k];
  PixelRaster band = raster_.rows(top, end);
  uint64_t done = 0;
  bool failed = false;
  auto busyFrom = std::chrono::steady_clock::now();
  auto addBusy = [&] {
    busyNanoseconds_.fetch_add((std::chrono::steady_clock::now() - busyFrom).count(), std::memory_order_relaxed);
  };
  for (;;) {
    // A worker that has caught up sleeps until it is woken: waiting costs no CPU.
    const uint64_t now = published_.load(std::memory_order_acquire);
    if ((now & ~kLast) == done) {
      addBusy();
      if (now & kLast) return;
      published_.wait(now, std::memory_order_acquire);
      busyFrom = std::chrono::steady_clock::now();
      continue;
    }
    const uint64_t available = now & ~kLast;
    // The storage, read once per batch of shapes: the list's own fields share cache lines
    // with what this thread writes all the time.
    const Stored stored = this->stored();
    try {
      for (uint64_t i = done; i < available && !failed; ++i) {
        if (stored.rows[i].top >= end || stored.rows[i].bottom < top) continue;
        drawShape(band, stored.shapeAt(i));
      }
    } catch (...) {
      failed = true;  // out of memory: the band draws no more of this repaint, the next one draws it
    }
    done = available;
    drawn_[k].store(done, std::memory_order_release);
    drawn_[k].notify_all();
  }
}

void ShapeList::add(const DeviceShape& shape) {
  const DeviceBox& b = shape.box;
  const bool wide = !(fits32(b.left) && fits32(b.top) && fits32(b.right) && fits32(b.bottom));
  // Storage that would move while the workers read it is grown after they have caught up.
  if (workersRunning_) {
    using Kind = DeviceShape::Kind;
    auto full = [](const auto& v) { return v.size() == v.capacity(); };
    if (count_ == shapes_.size() || full(rows_) || (shape.kind == Kind::Curve && full(curves_)) ||
        (shape.kind == Kind::Text && (full(texts_) || chars_.size() + shape.text.size() > chars_.capacity())) ||
        (shape.kind != Kind::Curve && shape.kind != Kind::Text && wide && full(wide_)))
      drain();
  }
  const int64_t reach = int64_t(shape.pen) + 2;
  int64_t top, bottom;  // the rows it can reach
  Kept k{};
  k.kind = shape.kind;
  k.flags = shape.filled ? kFilled : 0;
  k.pen = uint16_t(std::clamp(shape.pen, 0, 65535));
  k.pixel = shape.pixel;
  k.fill = shape.fill;
  switch (shape.kind) {
    case DeviceShape::Kind::Line:
      top = std::min(shape.box.top, shape.box.bottom) - reach;
      bottom = std::max(shape.box.top, shape.box.bottom) + reach;
      break;
    case DeviceShape::Kind::Curve: {
      double low = shape.curve[1], high = shape.curve[1];
      for (size_t i = 1; i < 7; ++i) {
        low = std::min(low, shape.curve[2 * i + 1]);
        high = std::max(high, shape.curve[2 * i + 1]);
      }
      if (!(low < double(raster_.height()) + double(reach)) || !(high > -double(reach))) return;
      top = int64_t(std::floor(low)) - reach;
      bottom = int64_t(std::ceil(high)) + reach;
      k.data = uint32_t(curves_.size());
      std::array<double, 14> kept;  // copied once, not cleared first
      std::copy(shape.curve, shape.curve + 14, kept.begin());
      curves_.push_back(kept);
      break;
    }
    case DeviceShape::Kind::Text: {
      // The cells, and the rows of the glyphs with their pixels for this stride.
      FontGlyphs& glyphs = *shape.glyphs;
      top = shape.box.top;
      bottom = shape.box.top + glyphs.cellHeight();
      const int64_t baseline = shape.box.top + glyphs.ascent();
      for (char c : shape.text) {
        Glyph& g = glyphs.glyph(static_cast<unsigned char>(c));
        g.offsetsFor(raster_.stride());
        if (g.minX > g.maxX) continue;
        top = std::min(top, baseline + g.minDy);
        bottom = std::max(bottom, baseline + g.maxDy);
      }
      k.data = uint32_t(texts_.size());
      texts_.push_back({&glyphs, shape.box.left, shape.box.top, chars_.size(), shape.text.size()});
      chars_.append(shape.text);
      break;
    }
    default: {
      const DeviceBox b = normalized(shape.box);
      top = b.top - reach;
      bottom = b.bottom + reach;
    }
  }
  if (bottom < 0 || top >= raster_.height()) return;
  if (shape.kind == DeviceShape::Kind::Curve || shape.kind == DeviceShape::Kind::Text) {
    // Their points and position are kept with the curve or the text.
  } else if (!wide) {
    k.box = {int32_t(b.left), int32_t(b.top), int32_t(b.right), int32_t(b.bottom)};
  } else {
    // Far outside the canvas: the box is kept aside.
    k.flags |= kWide;
    k.data = uint32_t(wide_.size());
    wide_.push_back(b);
  }
  keep(k);
  rows_.push_back({int32_t(std::max<int64_t>(top, 0)), int32_t(std::min<int64_t>(bottom, raster_.height() - 1))});
  if (count_ == kStreamFrom && !workersRunning_) startWorkers();
  if (workersRunning_ && count_ % kPublishEvery == 0) publish(count_, count_ % kWakeEvery == 0);
}

// The shapes are read by the threads that draw the bands, not by this one: they are
// written past the caches (on x86), which spares taking each line back from those
// threads' caches at the next repaint.
void ShapeList::keep(const Kept& k) {
  if (count_ == shapes_.size()) shapes_.resize(std::max<size_t>(1024, 2 * shapes_.size()));  // drained
  Kept* at = &shapes_[count_++];
#if defined(__SSE2__)
  __m128i halves[2];
  std::memcpy(halves, &k, sizeof k);
  _mm_stream_si128(reinterpret_cast<__m128i*>(at), halves[0]);
  _mm_stream_si128(reinterpret_cast<__m128i*>(at) + 1, halves[1]);
#else
  *at = k;
#endif
}

ShapeList::Stored ShapeList::stored() const {
  return {shapes_.data(), rows_.data(), wide_.data(), texts_.data(), chars_.data(), curves_.data()};
}

DeviceShape ShapeList::Stored::shapeAt(size_t index) const {
  const Kept& k = shapes[index];
  DeviceShape shape;
  shape.kind = k.kind;
  shape.filled = k.flags & kFilled;
  shape.pen = k.pen;
  shape.pixel = k.pixel;
  shape.fill = k.fill;
  if (k.kind == DeviceShape::Kind::Curve) {
    shape.curve = curves[k.data].data();
  } else if (k.kind == DeviceShape::Kind::Text) {
    const KeptText& t = texts[k.data];
    shape.glyphs = t.glyphs;
    shape.box = {t.x, t.y, t.x, t.y};
    shape.text = std::string_view(chars + t.offset, t.length);
  } else {
    shape.box = k.flags & kWide ? wide[k.data] : DeviceBox{k.box[0], k.box[1], k.box[2], k.box[3]};
  }
  return shape;
}

double ShapeList::ownShareFor(int workers, double recordingShare) {
  // Each worker draws its share s of the shapes while this thread records (r of the time
  // drawing takes) and then draws its own share u: s = r + u and workers * s + u = 1.
  return std::clamp((1 - workers * recordingShare) / (workers + 1), 0.0, 0.5);
}

// Bands that share the shapes out evenly: a band costs about as many shapes as meet it,
// so the busy middle of a diagram gets thin bands. The rows from the top go to this
// thread, as many as it can draw after recording while the workers draw theirs, at the
// speeds this repaint measured: workers that other programs keep from their CPUs leave
// it more.
std::vector<std::pair<int, int>> ShapeList::balancedBands(int count, const Timing& timing, double* share) const {
  const int first = raster_.firstRow();
  const size_t rows = size_t(std::max(raster_.endRow() - first, 1));
  std::vector<uint32_t> starts(rows + 1), stops(rows + 1);
  for (size_t i = 0; i < count_; ++i) {
    ++starts[size_t(std::clamp<int64_t>(rows_[i].top - first, 0, int64_t(rows) - 1))];
    ++stops[size_t(std::clamp<int64_t>(rows_[i].bottom - first, 0, int64_t(rows) - 1))];
  }
  // startedBy[y]: shapes starting at or above row y; stoppedBefore[y]: those ending above it.
  std::vector<uint64_t> startedBy(rows), stoppedBefore(rows);
  uint64_t started = 0, stopped = 0;
  for (size_t y = 0; y < rows; ++y) {
    stoppedBefore[y] = stopped;
    started += starts[y];
    stopped += stops[y];
    startedBy[y] = started;
  }
  // The shapes meeting rows a..b: those started by b less those stopped before a.
  auto cost = [&](size_t a, size_t b) { return startedBy[b] - stoppedBefore[a]; };
  const double total = double(cost(0, rows - 1));
  auto costOf = [&](std::pair<int, int> band) {
    const int64_t a = std::clamp<int64_t>(band.first - first, 0, int64_t(rows) - 1);
    const int64_t b = std::clamp<int64_t>(band.second - 1 - first, a, int64_t(rows) - 1);
    return band.first < band.second ? double(cost(size_t(a), size_t(b))) : 0.0;
  };
  double workersCost = 0;
  for (const auto& band : bands_) workersCost += costOf(band);
  const double ownCost = costOf(ownRows_);
  double ownShare = ownShareFor(count, kRecordingShare);
  if (timing.workersBusy > 0 && workersCost > 0) {
    // Shapes per nanosecond of one worker and of this thread (taken as a worker's until
    // it has drawn some); this thread's cost c then ends with the workers' when
    // (total - c) / (count * worker) = recording + c / own.
    const double worker = workersCost / timing.workersBusy;
    const double self = ownCost > 0 && timing.ownDrawing > 0 ? ownCost / timing.ownDrawing : worker;
    const double c = (total / (count * worker) - timing.recording) / (1 / self + 1 / (count * worker));
    ownShare = std::clamp(c / std::max(total, 1.0), 0.0, 0.9);
  }
  *share = ownShare;
  size_t own = 0;
  const double ownLimit = ownShare * total;
  while (own + 1 < rows && double(cost(0, own)) <= ownLimit) ++own;
  auto split = [&](uint64_t limit, std::vector<std::pair<int, int>>* bands) {
    size_t n = 0;
    for (size_t a = own; a < rows;) {
      size_t b = a;
      while (b + 1 < rows && cost(a, b + 1) <= limit) ++b;
      if (bands) bands->push_back({first + int(a), first + int(b) + 1});
      ++n;
      a = b + 1;
    }
    return n;
  };
  uint64_t low = 0, high = count_;
  while (low < high) {
    const uint64_t mid = (low + high) / 2;
    if (split(mid, nullptr) <= size_t(count))
      high = mid;
    else
      low = mid + 1;
  }
  std::vector<std::pair<int, int>> bands = {{first, first + int(own)}};
  split(low, &bands);
  // Fewer bands than workers: the widest are halved until there is one for each.
  while (bands.size() < size_t(count) + 1) {
    auto widest = std::max_element(bands.begin() + 1, bands.end(), [](const auto& a, const auto& b) {
      return a.second - a.first < b.second - b.first;
    });
    if (widest->second - widest->first < 2) break;
    const int middle = (widest->first + widest->second) / 2;
    const int end = widest->second;
    widest->second = middle;
    bands.insert(widest + 1, {middle, end});
  }
  return bands;
}

void ShapeList::finish() {
  if (workersRunning_) {
    publish(count_ | kLast);
    const auto recorded = std::chrono::steady_clock::now();
    // This thread's own rows, drawn once it has recorded every shape: when the workers
    // fall behind (other programs want the CPUs too) it takes a larger share next time.
    if (ownRows_.first < ownRows_.second) {
      try {
        PixelRaster own = raster_.rows(ownRows_.first, ownRows_.second);
        const Stored all = stored();
        for (size_t i = 0; i < count_; ++i)
          if (rows_[i].top < ownRows_.second && rows_[i].bottom >= ownRows_.first) drawShape(own, all.shapeAt(i));
      } catch (...) {
        // out of memory: these rows are drawn by the next repaint
      }
    }
    const auto drawnOwn = std::chrono::steady_clock::now();
    PaintThreads::shared().finish();
    const Timing timing{double((recorded - recordingFrom_).count()),
                        double(busyNanoseconds_.load(std::memory_order_relaxed)), double((drawnOwn - recorded).count())};
    // The bands of the next repaint.
    try {
      double ownShare = 0;
      const std::vector<std::pair<int, int>> bands = balancedBands(workers_, timing, &ownShare);
      // Workers that could take little of the drawing do not pay for keeping the shapes:
      // the next repaints draw on this thread alone, then the workers are tried again.
      if (ownShare >= kAloneShare) aloneFor_ = kAloneRepaints;
      nextOwnRows_ = bands.front();
      nextBands_.assign(bands.begin() + 1, bands.end());
    } catch (...) {
      nextBands_.clear();  // out of memory: the next repaint starts from even bands
    }
    workersRunning_ = false;
  } else {
#if defined(__SSE2__)
    _mm_sfence();
#endif
    const Stored all = stored();
    for (size_t i = 0; i < count_; ++i) drawShape(raster_, all.shapeAt(i));
  }
  clear();
}

}  // namespace zuv
