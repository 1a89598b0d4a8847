// SPDX-License-Identifier: MIT
// Shared pieces of the file layer's writers.
#include "platform/file_helpers.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zuv::fileio {
namespace {
// Builds uniform errors, completes partial writes, and derives the directories and sibling names
// used around a save. The name functions work on the path's text alone, while writing and syncing
// go through the given FileSystem.
constexpr size_t kWriteChunk = 64 * 1024;
constexpr size_t kMaxNameLength = 255;
}  // namespace

// The error number comes in as an argument, so building the message cannot disturb it.
FileError systemError(FileErrorKind kind, const char* what, const std::string& path, int error) {
  return {kind, error, std::string("cannot ") + what + " " + path + ": " + std::strerror(error)};
}

FileStatus writeAll(FileSystem& fs, int fd, std::span<const uint8_t> bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t want = std::min(kWriteChunk, bytes.size() - done);
    const ssize_t n = fs.write(fd, bytes.data() + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {systemError(FileErrorKind::WriteFailed, "write", path, errno)};
    }
    // A zero-byte result sets no errno and could repeat forever, so it is reported as EIO.
    if (n == 0) return {systemError(FileErrorKind::WriteFailed, "write", path, EIO)};
    done += size_t(n);
  }
  return {};
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // The general case would return an empty string for "/name".
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string hiddenNameBeside(const std::string& path, const std::string& suffix) {
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = baseNameOf(path);
  if (1 + base.size() + suffix.size() > kMaxNameLength) {
    uint64_t hash = 14695981039346656037ull;  // FNV-1a: the same long name always gives the same short one
    for (unsigned char c : base) hash = (hash ^ c) * 1099511628211ull;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    // Leaves room for the dot, the suffix, the dash and 16 hex digits: a 5-byte suffix keeps 232
    // bytes, and 1 + 232 + 17 + 5 = 255. The suffix may have at most 237 bytes, or the subtraction
    // wraps.
    base.resize(kMaxNameLength - 1 - suffix.size() - 17);
    base += '-';
    base += hex;
  }
  return dir + "." + base + suffix;
}

void syncDirectory(FileSystem& fs, const std::string& path) {
  // The directory is synced because it holds the name entry.
  const int fd = fs.open(directoryOf(path), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fs.fsync(fd);
  fs.close(fd);
}

}  // namespace zuv::fileio
