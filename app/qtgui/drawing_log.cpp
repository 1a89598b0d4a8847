// The drawing log's chunks and its readers' waiting.
#include "app/qtgui/drawing_log.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace zuv {

// Chunks of logs that have ended, kept for the next: a canvas is painted again and again
// and fresh memory would be cleared by the system each time.
class ChunkPool {
 public:
  using Chunk = DrawingLog::Chunk;
  static std::unique_ptr<Chunk> take() {
    {
      std::lock_guard lock(mutex());
      if (!spare().empty()) {
        std::unique_ptr<Chunk> c = std::move(spare().back());
        spare().pop_back();
        return c;
      }
    }
    return std::make_unique<Chunk>(DrawingLog::kChunkSize);
  }
  static void give(std::vector<std::unique_ptr<Chunk>>& chunks) {
    constexpr size_t kKept = 64;  // 16 MB
    std::lock_guard lock(mutex());
    for (std::unique_ptr<Chunk>& c : chunks)
      if (c && c->capacity == DrawingLog::kChunkSize && spare().size() < kKept) spare().push_back(std::move(c));
    chunks.clear();
  }

 private:
  static std::mutex& mutex() {
    static std::mutex m;
    return m;
  }
  static std::vector<std::unique_ptr<Chunk>>& spare() {
    static std::vector<std::unique_ptr<Chunk>> s;
    return s;
  }
};

DrawingLog::DrawingLog() {
  chunks_.push_back(ChunkPool::take());
  first_ = chunks_.front().get();
  clear();
}

DrawingLog::Reader::Reader(const DrawingLog& log)
    : chunk_(log.first_), at_(log.first_->data.get()), end_(at_), log_(log) {}

DrawingLog::~DrawingLog() { ChunkPool::give(chunks_); }

void DrawingLog::startChunk(size_t index) {
  current_ = index;
  Chunk& c = *chunks_[index];
  c.published.next.store(nullptr, std::memory_order_relaxed);
  c.published.end.store(c.data.get(), std::memory_order_relaxed);
  writeAt_ = published_ = c.data.get();
  limit_ = writeAt_ + c.capacity;
}

void DrawingLog::clear() {
  startChunk(0);
  closed_.value.store(false, std::memory_order_relaxed);
}

void DrawingLog::newChunk(size_t bytes) {
  const size_t index = current_ + 1;
  if (index == chunks_.size()) chunks_.push_back(ChunkPool::take());
  if (chunks_[index]->capacity < bytes) chunks_[index] = std::make_unique<Chunk>(bytes);
  flush();
  Chunk* full = chunks_[current_].get();
  startChunk(index);
  // The full chunk's entries were all published before it points on.
  full->published.next.store(chunks_[index].get(), std::memory_order_release);
  wakeReaders();
}

// Readers that have caught up sleep until the writer shows more (or closes the log).
void DrawingLog::flush() {
  published_ = writeAt_;
  Chunk& c = *chunks_[current_];
  c.published.end.store(writeAt_, std::memory_order_release);
  wakeReaders();
}

void DrawingLog::wakeReaders() {
  events_.count.fetch_add(1, std::memory_order_release);
  events_.count.notify_all();
}

bool DrawingLog::Reader::refill() {
  const Chunk* c = static_cast<const Chunk*>(chunk_);
  for (;;) {
    const uint32_t seen = log_.events_.count.load(std::memory_order_acquire);
    const char* end = c->published.end.load(std::memory_order_acquire);
    if (at_ < end) {
      end_ = end;
      return true;
    }
    if (Chunk* n = c->published.next.load(std::memory_order_acquire)) {
      // The full chunk's last entries were published before it pointed on.
      if (at_ < c->published.end.load(std::memory_order_acquire)) continue;
      chunk_ = c = n;
      at_ = end_ = c->data.get();
      continue;
    }
    if (log_.closed_.value.load(std::memory_order_acquire)) {
      // Closed after the last entry was published: look once more.
      if (at_ < c->published.end.load(std::memory_order_acquire) || c->published.next.load(std::memory_order_acquire)) continue;
      return false;
    }
    log_.events_.count.wait(seen, std::memory_order_acquire);
  }
}

}  // namespace zuv
