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

DrawingLog::Reader::Reader(const DrawingLog& log) : chunk_(log.first_), at_(log.first_->data.get()), log_(log) {}

DrawingLog::~DrawingLog() { ChunkPool::give(chunks_); }

void DrawingLog::startChunk(size_t index) {
  current_ = index;
  Chunk& c = *chunks_[index];
  c.next.store(nullptr, std::memory_order_relaxed);
  c.end.store(c.data.get(), std::memory_order_relaxed);
  writeAt_ = published_ = c.data.get();
  limit_ = writeAt_ + c.capacity;
}

void DrawingLog::clear() {
  startChunk(0);
  closed_.store(false, std::memory_order_relaxed);
}

void DrawingLog::newChunk(size_t bytes) {
  const size_t index = current_ + 1;
  if (index == chunks_.size()) chunks_.push_back(ChunkPool::take());
  if (chunks_[index]->capacity < bytes) chunks_[index] = std::make_unique<Chunk>(bytes);
  flush();
  Chunk* full = chunks_[current_].get();
  startChunk(index);
  // The full chunk's entries were all published before it points on.
  full->next.store(chunks_[index].get(), std::memory_order_release);
}

bool DrawingLog::Reader::next(uint8_t& op) {
  const Chunk* c = static_cast<const Chunk*>(chunk_);
  for (;;) {
    if (at_ < c->end.load(std::memory_order_acquire)) {
      op = uint8_t(*at_++);
      return true;
    }
    if (Chunk* n = c->next.load(std::memory_order_acquire)) {
      // Entries end where the chunk's last one did: the rest is in the next chunk.
      if (at_ < c->end.load(std::memory_order_acquire)) continue;
      chunk_ = c = n;
      at_ = c->data.get();
      continue;
    }
    if (log_.closed_.load(std::memory_order_acquire)) {
      // Closed after the last entry was published: look once more.
      if (at_ < c->end.load(std::memory_order_acquire) || c->next.load(std::memory_order_acquire)) continue;
      return false;
    }
    std::this_thread::yield();
  }
}

}  // namespace zuv
