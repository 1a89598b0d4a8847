// An append-only log of drawing operations with one writer and any number of readers on
// other threads, which may read entries while later ones are still being written.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace zuv {

class DrawingLog {
 public:
  DrawingLog();
  ~DrawingLog();
  DrawingLog(const DrawingLog&) = delete;
  DrawingLog& operator=(const DrawingLog&) = delete;

  // Writing (one thread). An entry is an operation byte and operands; readers see it
  // once it is whole.
  template <typename... T>
  void add(uint8_t op, const T&... operands) {
    char* at = room(1 + (sizeof(T) + ... + 0));
    *at++ = char(op);
    ((std::memcpy(at, &operands, sizeof(T)), at += sizeof(T)), ...);
    publish(at);
  }
  // An entry whose last operand is a text.
  template <typename... T>
  void addWithText(uint8_t op, std::string_view text, const T&... operands) {
    const uint32_t n = uint32_t(text.size());
    char* at = room(1 + (sizeof(T) + ... + 0) + sizeof n + n);
    *at++ = char(op);
    ((std::memcpy(at, &operands, sizeof(T)), at += sizeof(T)), ...);
    std::memcpy(at, &n, sizeof n);
    at += sizeof n;
    if (n) std::memcpy(at, text.data(), n);
    publish(at + n);
  }
  // No entry follows: readers stop at the end.
  void close() {
    flush();
    closed_.value.store(true, std::memory_order_release);
    wakeReaders();
  }
  // Empties an ended log for reuse; no reader may be left.
  void clear();

  // Reads entries in order, waiting at the end of the written ones until more come or
  // the log is closed.
  class Reader {
   public:
    explicit Reader(const DrawingLog& log);
    // The next entry's operation; false at the end of a closed log.
    bool next(uint8_t& op) {
      if (at_ < end_ || refill()) {
        op = uint8_t(*at_++);
        return true;
      }
      return false;
    }
    template <typename T>
    T get() {
      T value;
      std::memcpy(&value, at_, sizeof value);
      at_ += sizeof value;
      return value;
    }
    void skip(size_t bytes) { at_ += bytes; }
    std::string_view text() {
      const uint32_t n = get<uint32_t>();
      const std::string_view s(at_, n);
      at_ += n;
      return s;
    }

   private:
    bool refill();  // waits for more entries; false at the end of a closed log
    const void* chunk_;  // the Chunk read
    const char* at_;
    const char* end_;    // of the entries published when last looked at
    const DrawingLog& log_;
  };

 private:
  friend class ChunkPool;
  struct Chunk {
    explicit Chunk(size_t size) : data(new char[size]), capacity(size) {}
    std::unique_ptr<char[]> data;
    size_t capacity;
    struct alignas(64) {
      std::atomic<const char*> end{nullptr};  // end of the whole entries
      std::atomic<Chunk*> next{nullptr};      // set once this chunk is full
    } published;
  };
  static constexpr size_t kChunkSize = size_t(1) << 18;

  char* room(size_t bytes) {
    if (size_t(limit_ - writeAt_) < bytes) newChunk(bytes);
    return writeAt_;
  }
  // Entries are shown to readers some kilobytes at a time: a store for each would bounce
  // the line between the writer's cache and every reader's.
  static constexpr ptrdiff_t kPublishBytes = 32768;
  void publish(char* end) {
    writeAt_ = end;
    if (end - published_ >= kPublishBytes) flush();
  }
  void flush();
  void newChunk(size_t bytes);
  void startChunk(size_t index);

  // Owned here (and kept between paints in a pool); readers follow `next`. Chunks
  // 0..current_ are in use.
  std::vector<std::unique_ptr<Chunk>> chunks_;
  size_t current_ = 0;
  const Chunk* first_;  // chunks_[0], which is never replaced
  char* writeAt_ = nullptr;
  char* published_ = nullptr;
  char* limit_ = nullptr;
  // Readers waiting at the end poll these: each sits in a cache line of its own, away
  // from the fields the writer changes at every entry.
  struct alignas(64) Flag {
    std::atomic<bool> value{false};
  };
  Flag closed_;
  // Counts what the writer shows (entries, a next chunk, the close): readers sleep on it.
  struct alignas(64) Events {
    std::atomic<uint32_t> count{0};
  };
  Events events_;
  void wakeReaders();
};

}  // namespace zuv
