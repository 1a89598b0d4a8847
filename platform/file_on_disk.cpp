// SPDX-License-Identifier: MIT
// What a file was when the program last read or wrote it.
#include "platform/file_on_disk.h"

#include <sys/stat.h>

#include <cstring>

#include "platform/file_io.h"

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

}  // namespace

uint64_t contentHash(std::span<const uint8_t> bytes) {
  // Eight bytes at a time, each word mixed by multiplication and a rotation.
  constexpr uint64_t kMul = 0x9E3779B97F4A7C15ull;
  uint64_t h = bytes.size() * kMul;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w;
    std::memcpy(&w, bytes.data() + i, 8);
    h = ((h ^ (w * kMul)) << 27 | (h ^ (w * kMul)) >> 37) * 0xC2B2AE3D27D4EB4Full;
  }
  for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * kMul;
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
