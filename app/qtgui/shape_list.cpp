// SPDX-License-Identifier: MIT
// The list a banded repaint keeps its shapes in, sorted into bins by band as they come.
#include "app/qtgui/shape_list.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/qtgui/glyph_cache.h"
#include "app/qtgui/paint_threads.h"

namespace zuv {

namespace {

bool fits32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// A text's place and glyphs; its characters follow it.
struct KeptText {
  FontGlyphs* glyphs;
  int64_t x, y;
  size_t length;
};

// Shapes kept before the workers are started: a small batch is drawn on this thread. A
// bin's shapes are made visible to its worker in steps of kPublishEvery; a worker that has
// caught up sleeps until a share of its bin (1/kWakesPerBin of the last repaint's) waits,
// as each wake-up costs a system call and a reschedule.
constexpr size_t kStreamFrom = 2048;
constexpr uint32_t kPublishEvery = 256, kWakesPerBin = 16, kFewestToWake = 1024;
// How far ahead of the shape being drawn its bin is fetched.
constexpr uint32_t kFetchAhead = 8;
// Bins beyond this many workers' would share them (each bin is drawn in order by one).
constexpr int kMostWorkers = 63;
// The published count's top bit: the bin is complete.
constexpr uint32_t kLast = uint32_t(1) << 31;

using Clock = std::chrono::steady_clock;

// What this thread keeps is read by the workers, not by this thread: it is written past
// the caches (on x86). Plain stores would have to take each line back from the cache of
// the worker that read it in the previous repaint, which holds recording up the most.
// `to` is 16-aligned, with its room rounded up to 16 bytes.
void streamCopy(void* to, const void* from, size_t bytes) {
#if defined(__SSE2__)
  auto* out = static_cast<__m128i*>(to);
  const auto* in = static_cast<const char*>(from);
  size_t i = 0;
  for (; i + 16 <= bytes; i += 16) _mm_stream_si128(out++, _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i)));
  if (i < bytes) {
    alignas(16) char rest[16] = {};
    std::memcpy(rest, in + i, bytes - i);
    _mm_stream_si128(out, _mm_load_si128(reinterpret_cast<const __m128i*>(rest)));
  }
#else
  std::memcpy(to, from, bytes);
#endif
}

// Makes what streamCopy wrote visible before what follows.
void streamFence() {
#if defined(__SSE2__)
  _mm_sfence();
#endif
}

}  // namespace

// A shape in 32 bytes. Curves, texts and shapes with a co-ordinate beyond 32 bits keep a
// pointer to their data (in the list's storage) in place of the box.
struct alignas(32) ShapeList::Kept {
  std::array<int32_t, 4> box;
  uint32_t pixel, fill;
  int32_t pen;
  DeviceShape::Kind kind;
  uint8_t flags;  // kFilled, kWide

  static constexpr uint8_t kFilled = 1, kWide = 2;
  bool hasData() const {
    return kind == DeviceShape::Kind::Curve || kind == DeviceShape::Kind::Text || (flags & kWide);
  }
  void setData(const void* data) { std::memcpy(box.data(), &data, sizeof data); }
  const void* data() const {
    const void* data;
    std::memcpy(&data, box.data(), sizeof data);
    return data;
  }
  DeviceShape shape() const {
    DeviceShape s;
    s.kind = kind;
    s.filled = flags & kFilled;
    s.pen = pen;
    s.pixel = pixel;
    s.fill = fill;
    if (kind == DeviceShape::Kind::Curve) {
      s.curve = static_cast<const double*>(data());
    } else if (kind == DeviceShape::Kind::Text) {
      const KeptText& t = *static_cast<const KeptText*>(data());
      s.glyphs = t.glyphs;
      s.box = {t.x, t.y, t.x, t.y};
      s.text = std::string_view(reinterpret_cast<const char*>(&t + 1), t.length);
    } else {
      s.box = flags & kWide ? *static_cast<const DeviceBox*>(data()) : DeviceBox{box[0], box[1], box[2], box[3]};
    }
    return s;
  }
};

// A bin's shapes come in chunks linked in order: storage that never moves under a worker.
struct ShapeList::Chunk {
  static constexpr uint32_t kShapes = 2047;  // 64 kB with the link
  Kept shapes[kShapes];
  Chunk* next;
};

// The shapes that reach one band of rows, in order.
struct ShapeList::Bin {
  int top = 0, end = 0;
  bool worker = false;  // drawn by a worker (else by this thread after recording)
  // Written by this thread only.
  Chunk* first = nullptr;
  Chunk* tail = nullptr;
  uint32_t inTail = 0, count = 0;
  // Shared with the worker, each on a cache line of its own: the shapes it may draw (with
  // kLast once the bin is complete), and while it sleeps 1 + the shapes it had drawn.
  alignas(64) std::atomic<uint32_t> published{0};
  alignas(64) std::atomic<uint32_t> sleepingAt{0};
  // The worker's own: its time drawing, not waiting.
  alignas(64) int64_t busyNanoseconds = 0;
};

// Chunks and the curves' and texts' data, kept from one repaint to the next.
class ShapeList::Storage {
 public:
  Chunk* takeChunk() {
    if (chunksUsed_ == chunks_.size()) chunks_.push_back(std::make_unique<Chunk>());
    Chunk* chunk = chunks_[chunksUsed_++].get();
    chunk->next = nullptr;
    return chunk;
  }
  // Room for `bytes`, aligned to 16, that stays put until reset().
  void* allocate(size_t bytes) {
    bytes = (bytes + 15) & ~size_t(15);
    if (bytes > kBlock / 4) return addBlock(large_, bytes);
    if (offset_ + bytes > kBlock) {
      if (blocksUsed_ == blocks_.size()) addBlock(blocks_, kBlock);
      ++blocksUsed_;
      offset_ = 0;
    }
    void* at = blocks_[blocksUsed_ - 1].get() + offset_;
    offset_ += bytes;
    return at;
  }
  void reset() {
    chunksUsed_ = 0;
    blocksUsed_ = 0;
    offset_ = kBlock;
    large_.clear();
  }

 private:
  using Blocks = std::vector<std::unique_ptr<std::byte[]>>;
  static std::byte* addBlock(Blocks& blocks, size_t bytes) {
    std::unique_ptr<std::byte[]> block(new std::byte[bytes]);
    blocks.push_back(std::move(block));
    return blocks.back().get();
  }
  static constexpr size_t kBlock = size_t(256) << 10;
  std::vector<std::unique_ptr<Chunk>> chunks_;
  size_t chunksUsed_ = 0;
  Blocks blocks_;
  size_t blocksUsed_ = 0, offset_ = kBlock;
  Blocks large_;
};

ShapeList::ShapeList() : storage_(std::make_unique<Storage>()) {}

ShapeList::~ShapeList() { finish(); }

bool ShapeList::bandingPays() {
  if (aloneFor_ == 0) return true;
  --aloneFor_;
  return false;
}

void ShapeList::start(const PixelRaster& raster, int workers) {
  finish();
  recordingFrom_ = Clock::now();
  raster_ = raster;
  workers_ = raster.firstRow() < raster.endRow() ? std::clamp(workers, 0, kMostWorkers) : 0;
  makeBins();
}

void ShapeList::makeBins() {
  binCount_ = 0;
  const int first = raster_.firstRow(), end = raster_.endRow(), rows = end - first;
  std::vector<Rows> bands = nextBands_;
  if (workers_ == 0) {
    bands = {{first, end}};
  } else if (bands.size() < 2 || bands.size() > size_t(workers_) + 1 || bands.front().first != first ||
             bands.back().second != end) {
    // Even bands, this thread's rows the share the workers' count suggests.
    const int own = int(rows * ownShareFor(workers_, kRecordingShare));
    bands = {{first, first + own}};
    for (int k = 0; k < workers_; ++k)
      bands.push_back({first + own + int(int64_t(rows - own) * k / workers_),
                       first + own + int(int64_t(rows - own) * (k + 1) / workers_)});
  }
  // A bin for this thread's rows, even when it has none, and one for each band that has.
  for (size_t i = 0; i < bands.size(); ++i) {
    if (i > 0 && bands[i].first >= bands[i].second) continue;
    if (binCount_ == bins_.size()) bins_.push_back(std::make_unique<Bin>());
    Bin& bin = *bins_[binCount_++];
    bin.top = bands[i].first;
    bin.end = bands[i].second;
    bin.worker = i > 0;
    bin.first = bin.tail = storage_->takeChunk();
    bin.inTail = bin.count = 0;
    bin.published.store(0, std::memory_order_relaxed);
    bin.sleepingAt.store(0, std::memory_order_relaxed);
    bin.busyNanoseconds = 0;
  }
  binOfRow_.resize(size_t(rows));
  size_t k = 0;
  for (int y = first; y < end; ++y) {
    while (k + 1 < binCount_ && bins_[k]->end <= y) ++k;
    binOfRow_[size_t(y - first)] = uint8_t(k);
  }
  startsAt_.assign(size_t(rows), 0);
  endsAt_.assign(size_t(rows), 0);
  wakeAfter_ = std::max<uint32_t>(kFewestToWake, uint32_t(lastCount_ / (binCount_ * kWakesPerBin)));
}

void ShapeList::clear() {
  storage_->reset();
  binCount_ = 0;
  count_ = 0;
}

void ShapeList::add(const DeviceShape& shape) {
  if (binCount_ == 0) return;
  const int64_t reach = int64_t(shape.pen) + 2;
  const int64_t first = raster_.firstRow(), end = raster_.endRow();
  int64_t top, bottom;  // the rows it can reach
  Kept k{};
  k.kind = shape.kind;
  k.flags = shape.filled ? Kept::kFilled : 0;
  k.pen = shape.pen;
  k.pixel = shape.pixel;
  k.fill = shape.fill;
  const DeviceBox& b = shape.box;
  switch (shape.kind) {
    case DeviceShape::Kind::Curve: {
      double low = shape.curve[1], high = shape.curve[1];
      for (size_t i = 1; i < 7; ++i) {
        low = std::min(low, shape.curve[2 * i + 1]);
        high = std::max(high, shape.curve[2 * i + 1]);
      }
      if (!(low < double(end) + double(reach)) || !(high > double(first) - double(reach))) return;
      top = int64_t(std::floor(low)) - reach;
      bottom = int64_t(std::ceil(high)) + reach;
      break;
    }
    case DeviceShape::Kind::Text: {
      // The cells, and the rows of the glyphs with their pixels for this stride.
      FontGlyphs& glyphs = *shape.glyphs;
      top = b.top;
      bottom = b.top + glyphs.cellHeight();
      const int64_t baseline = b.top + glyphs.ascent();
      for (char c : shape.text) {
        Glyph& g = glyphs.glyph(static_cast<unsigned char>(c));
        g.offsetsFor(raster_.stride());
        if (g.minX > g.maxX) continue;
        top = std::min(top, baseline + g.minDy);
        bottom = std::max(bottom, baseline + g.maxDy);
      }
      break;
    }
    case DeviceShape::Kind::Line:
      top = std::min(b.top, b.bottom) - reach;
      bottom = std::max(b.top, b.bottom) + reach;
      break;
    default: {
      const DeviceBox n = normalized(b);
      top = n.top - reach;
      bottom = n.bottom + reach;
    }
  }
  if (bottom < first || top >= end) return;
  switch (shape.kind) {
    case DeviceShape::Kind::Curve: {
      void* points = storage_->allocate(14 * sizeof(double));
      streamCopy(points, shape.curve, 14 * sizeof(double));
      k.setData(points);
      break;
    }
    case DeviceShape::Kind::Text: {
      auto* text = static_cast<KeptText*>(storage_->allocate(sizeof(KeptText) + shape.text.size()));
      const KeptText header{shape.glyphs, b.left, b.top, shape.text.size()};
      streamCopy(text, &header, sizeof header);
      streamCopy(text + 1, shape.text.data(), shape.text.size());
      k.setData(text);
      break;
    }
    default:
      if (fits32(b.left) && fits32(b.top) && fits32(b.right) && fits32(b.bottom)) {
        k.box = {int32_t(b.left), int32_t(b.top), int32_t(b.right), int32_t(b.bottom)};
      } else {
        // Far outside the canvas: the box is kept aside.
        void* wide = storage_->allocate(sizeof(DeviceBox));
        streamCopy(wide, &b, sizeof b);
        k.setData(wide);
        k.flags |= Kept::kWide;
      }
  }
  const size_t from = size_t(std::max(top, first) - first), to = size_t(std::min(bottom, end - 1) - first);
  ++startsAt_[from];
  ++endsAt_[to];
  for (size_t i = binOfRow_[from]; i < binCount_ && bins_[i]->top <= int64_t(first + to); ++i) keep(*bins_[i], k);
  if (++count_ == kStreamFrom && binCount_ > 1) startWorkers();
}

inline void ShapeList::keep(Bin& bin, const Kept& kept) {
  if (bin.inTail == Chunk::kShapes) {
    Chunk* chunk = storage_->takeChunk();
    bin.tail->next = chunk;  // seen by the worker before the shapes that follow
    bin.tail = chunk;
    bin.inTail = 0;
  }
  streamCopy(&bin.tail->shapes[bin.inTail++], &kept, sizeof kept);
  if (++bin.count % kPublishEvery == 0 && workersRunning_ && bin.worker) publish(bin, false);
}

void ShapeList::publish(Bin& bin, bool last) {
  streamFence();
  // Ordered against the worker's going to sleep: either it sees these shapes, or this
  // sees it sleeping.
  bin.published.store(bin.count | (last ? kLast : 0), std::memory_order_seq_cst);
  const uint32_t sleeping = bin.sleepingAt.load(std::memory_order_seq_cst);
  if (sleeping != 0 && (last || bin.count - (sleeping - 1) >= wakeAfter_)) {
    bin.sleepingAt.store(0, std::memory_order_relaxed);
    bin.published.notify_one();
  }
}

void ShapeList::startWorkers() {
  for (size_t i = 1; i < binCount_; ++i) bins_[i]->published.store(bins_[i]->count, std::memory_order_release);
  task_ = [this](int k) { drawBin(*bins_[size_t(k) + 1], true); };
  try {
    PaintThreads::shared().start(int(binCount_) - 1, int(binCount_) - 1, task_);
    workersRunning_ = true;
  } catch (...) {
    // No worker could be started: finish() draws every bin on this thread.
  }
}

// A bin's shapes in order onto its band. A worker draws what has been published and
// sleeps when it has caught up, until the bin is complete; this thread draws a whole bin.
void ShapeList::drawBin(Bin& bin, bool worker) {
  PixelRaster band = raster_.rows(bin.top, bin.end);
  const Chunk* chunk = bin.first;
  uint32_t at = 0, done = 0;
  bool failed = false;
  auto busyFrom = Clock::now();
  auto addBusy = [&] {
    if (worker)
      bin.busyNanoseconds += (Clock::now() - busyFrom).count();
  };
  for (;;) {
    const uint32_t now = worker ? bin.published.load(std::memory_order_acquire) : bin.count | kLast;
    const uint32_t available = now & ~kLast;
    if (done == available) {
      if (now & kLast) break;
      addBusy();
      bin.sleepingAt.store(done + 1, std::memory_order_seq_cst);
      bin.published.wait(now, std::memory_order_acquire);
      bin.sleepingAt.store(0, std::memory_order_relaxed);
      busyFrom = Clock::now();
      continue;
    }
    try {
      for (; done < available && !failed; ++done, ++at) {
        if (at == Chunk::kShapes) {
          chunk = chunk->next;
          at = 0;
        }
        // The shapes were written past the caches: the ones a few ahead, and the points
        // or the text of the one eight on, are fetched while this one is drawn.
        if (at + kFetchAhead < Chunk::kShapes && done + kFetchAhead < available) {
          const Kept& ahead = chunk->shapes[at + kFetchAhead];
          __builtin_prefetch(&chunk->shapes[std::min(at + 2 * kFetchAhead, Chunk::kShapes - 1)]);
          if (ahead.hasData()) {
            const char* data = static_cast<const char*>(ahead.data());
            __builtin_prefetch(data);
            __builtin_prefetch(data + 64);
          }
        }
        drawShape(band, chunk->shapes[at].shape());
      }
    } catch (...) {
      failed = true;  // out of memory: the band draws no more of this repaint, the next one draws it
    }
    if (failed) {
      // The rest is passed over, following the links, so the chunk stays in step.
      for (; done < available; ++done, ++at)
        if (at == Chunk::kShapes) chunk = chunk->next, at = 0;
    }
  }
  addBusy();
}

void ShapeList::finish() {
  if (binCount_ == 0) return;
  streamFence();
  if (workersRunning_) {
    for (size_t i = 1; i < binCount_; ++i) publish(*bins_[i], true);
    const auto recorded = Clock::now();
    // This thread's own rows, drawn once it has recorded every shape: when the workers
    // fall behind (other programs want the CPUs too) it takes a larger share next time.
    drawBin(*bins_[0], false);
    const auto drawnOwn = Clock::now();
    PaintThreads::shared().finish();
    workersRunning_ = false;
    double busy = 0;
    for (size_t i = 1; i < binCount_; ++i) busy += double(bins_[i]->busyNanoseconds);
    const Timing timing{double((recorded - recordingFrom_).count()), busy, double((drawnOwn - recorded).count())};
    // The bands of the next repaint.
    try {
      double ownShare = 0;
      nextBands_ = balancedBands(workersToKeepUp(timing), timing, &ownShare);
      // Workers that could take little of the drawing do not pay for keeping the shapes:
      // the next repaints draw on this thread alone, then the workers are tried again.
      if (ownShare >= kAloneShare) aloneFor_ = kAloneRepaints;
    } catch (...) {
      nextBands_.clear();  // out of memory: the next repaint starts from even bands
    }
  } else {
    for (size_t i = 0; i < binCount_; ++i) drawBin(*bins_[i], false);
  }
  lastCount_ = count_;
  clear();
}

int ShapeList::workersToKeepUp(const Timing& timing) const {
  // Enough workers that none draws longer than the recording takes: more would mostly
  // wait for shapes, and cost band edges (shapes drawn in two bands) and wake-ups.
  const double drawing = timing.workersBusy + timing.ownDrawing;
  const double needed = timing.recording > 0 ? std::ceil(drawing / timing.recording) : double(workers_);
  return int(std::clamp(needed, 1.0, double(workers_)));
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
std::vector<ShapeList::Rows> ShapeList::balancedBands(int count, const Timing& timing, double* share) const {
  const int first = raster_.firstRow();
  const size_t rows = size_t(std::max(raster_.endRow() - first, 1));
  // startedBy[y]: shapes starting at or above row y; stoppedBefore[y]: those ending above it.
  std::vector<uint64_t> startedBy(rows), stoppedBefore(rows);
  uint64_t started = 0, stopped = 0;
  for (size_t y = 0; y < rows && y < startsAt_.size(); ++y) {
    stoppedBefore[y] = stopped;
    started += startsAt_[y];
    stopped += endsAt_[y];
    startedBy[y] = started;
  }
  // The shapes meeting rows a..b: those started by b less those stopped before a.
  auto cost = [&](size_t a, size_t b) { return startedBy[b] - stoppedBefore[a]; };
  const double total = double(cost(0, rows - 1));
  auto costOf = [&](const Bin& bin) {
    const int64_t a = std::clamp<int64_t>(bin.top - first, 0, int64_t(rows) - 1);
    const int64_t b = std::clamp<int64_t>(bin.end - 1 - first, a, int64_t(rows) - 1);
    return bin.top < bin.end ? double(cost(size_t(a), size_t(b))) : 0.0;
  };
  double workersCost = 0;
  for (size_t i = 1; i < binCount_; ++i) workersCost += costOf(*bins_[i]);
  const double ownCost = costOf(*bins_[0]);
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
  auto split = [&](uint64_t limit, std::vector<Rows>* bands) {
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
  std::vector<Rows> bands = {{first, first + int(own)}};
  split(low, &bands);
  // Fewer bands than workers: the widest are halved until there is one for each.
  while (bands.size() < size_t(count) + 1) {
    auto widest = std::max_element(bands.begin() + 1, bands.end(), [](const Rows& a, const Rows& b) {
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

}  // namespace zuv
