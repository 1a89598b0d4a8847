// SPDX-License-Identifier: MIT
// What a file was when the program last read or wrote it.
#include "platform/file_on_disk.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/file_io.h"
#include "platform/side_by_side.h"

namespace zuv {
namespace {

bool statusOf(const std::string& path, FileOnDisk& file) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  file.device = uint64_t(st.st_dev);
  file.inode = uint64_t(st.st_ino);
  file.size = uint64_t(st.st_size);
  file.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull, kMix = 0xC2B2AE3D27D4EB4Full;
// A large content is hashed in slices of this size, side by side, the slices' hashes then
// hashed in order: the same value on any number of threads.
constexpr size_t kSlice = size_t(4) << 20;

uint64_t mixWord(uint64_t h, uint64_t w) {
  const uint64_t x = h ^ (w * kMul);
  return (x << 27 | x >> 37) * kMix;
}

// Four lanes of eight bytes each, so that the multiplications of one lane need not wait
// for another's.
uint64_t sliceHash(const uint8_t* p, size_t size) {
  uint64_t lane[4] = {size * kMul, 1, 2, 3};
  size_t i = 0;
  for (; i + 32 <= size; i += 32)
    for (int l = 0; l < 4; ++l) {
      uint64_t w;
      std::memcpy(&w, p + i + 8 * l, 8);
      lane[l] = mixWord(lane[l], w);
    }
  uint64_t h = mixWord(mixWord(mixWord(lane[0], lane[1]), lane[2]), lane[3]);
  for (; i < size; ++i) h = (h ^ p[i]) * kMul;
  return h ^ (h >> 31);
}

}  // namespace

uint64_t contentHash(std::span<const uint8_t> bytes) { return contentHash(bytes, {}); }

uint64_t contentHash(std::span<const uint8_t> head, std::span<const uint8_t> tail) {
  const size_t size = head.size() + tail.size();
  // The slice of the content from `from`, copied into `scratch` only when it spans both parts.
  auto hashSlice = [&](size_t from, size_t count, std::vector<uint8_t>& scratch) {
    if (from + count <= head.size()) return sliceHash(head.data() + from, count);
    if (from >= head.size()) return sliceHash(tail.data() + (from - head.size()), count);
    const size_t inHead = head.size() - from;
    scratch.resize(count);
    std::memcpy(scratch.data(), head.data() + from, inHead);
    std::memcpy(scratch.data() + inHead, tail.data(), count - inHead);
    return sliceHash(scratch.data(), count);
  };
  std::vector<uint8_t> scratch;
  if (size <= kSlice) return hashSlice(0, size, scratch);
  const size_t slices = (size + kSlice - 1) / kSlice;
  std::vector<uint64_t> hashes(slices);
  const int threads = threadsFor(size, 4 * kSlice);
  runSideBySide(threads, [&](int t) {
    std::vector<uint8_t> ownScratch;
    for (size_t i = size_t(t); i < slices; i += size_t(threads))
      hashes[i] = hashSlice(i * kSlice, std::min(kSlice, size - i * kSlice), ownScratch);
  });
  uint64_t h = size * kMul;
  for (const uint64_t slice : hashes) h = mixWord(h, slice);
  return h ^ (h >> 31);
}

FileOnDisk fileOnDisk(const std::string& path, std::span<const uint8_t> content, std::span<const uint8_t> tail) {
  FileOnDisk file;
  if (!statusOf(path, file)) return {};
  file.known = true;
  file.contentHash = contentHash(content, tail);
  return file;
}

bool changedOnDisk(const std::string& path, FileOnDisk& known, FileSystem& fs) {
  if (!known.known) return false;
  FileOnDisk now;
  if (!statusOf(path, now)) return false;
  if (now.sameStatus(known)) return false;
  FileResult<std::vector<uint8_t>> content = readWholeFile(path, fs);
  if (!content) return true;  // something else is there now
  if (contentHash(content.value()) != known.contentHash) return true;
  now.known = true;
  now.contentHash = known.contentHash;
  known = now;
  return false;
}

}  // namespace zuv
