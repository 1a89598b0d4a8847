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

uint64_t contentHash(std::span<const uint8_t> bytes) {
  if (bytes.size() <= kSlice) return sliceHash(bytes.data(), bytes.size());
  const size_t slices = (bytes.size() + kSlice - 1) / kSlice;
  std::vector<uint64_t> hashes(slices);
  const int threads = threadsFor(bytes.size(), 4 * kSlice);
  runSideBySide(threads, [&](int t) {
    for (size_t i = size_t(t); i < slices; i += size_t(threads))
      hashes[i] = sliceHash(bytes.data() + i * kSlice, std::min(kSlice, bytes.size() - i * kSlice));
  });
  uint64_t h = bytes.size() * kMul;
  for (const uint64_t slice : hashes) h = mixWord(h, slice);
  return h ^ (h >> 31);
}

FileOnDisk fileOnDisk(const std::string& path, std::span<const uint8_t> content) {
  FileOnDisk file;
  if (!statusOf(path, file)) return {};
  file.known = true;
  file.contentHash = contentHash(content);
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
