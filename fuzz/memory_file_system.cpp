// SPDX-License-Identifier: MIT
// The fuzz targets' file system in memory.
#include "fuzz/memory_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace zuv::fuzz {
namespace {
// Keeps file bytes in shared buffers, reached by name through one map and by descriptor through
// another. Opening a path adds a descriptor with its own position onto the shared buffer, so bytes
// outlive an unlink or rename while a descriptor holds them. Directories are never stored: they
// are judged from the name at open and carry no buffer. Failures return -1 with errno set, as the
// system calls do.
constexpr size_t kDiskSize = 64u * 1024 * 1024;
// A guess from spelling alone: "/gen" counts as a directory, "/gen/text.txt" does not.
bool isDirectoryName(const std::string& path) {
  return path.empty() || path == "." || path == "/" || path.back() == '/' || path.find('.') == std::string::npos;
}
int failWith(int error) {
  errno = error;
  return -1;
}
}  // namespace

std::vector<uint8_t>& MemoryFileSystem::file(const std::string& path) {
  Contents& c = files_[path];
  if (!c) c = std::make_shared<std::vector<uint8_t>>();
  return *c;
}

MemoryFileSystem::Open* MemoryFileSystem::find(int fd) {
  auto it = open_.find(fd);
  return it == open_.end() ? nullptr : &it->second;
}

int MemoryFileSystem::open(const std::string& path, int flags, mode_t) {
  // O_TMPFILE includes the O_DIRECTORY bit on Linux, so the whole mask is compared; a plain bit
  // test would also refuse directory opens.
  if ((flags & O_TMPFILE) == O_TMPFILE) return failWith(EOPNOTSUPP);
  auto it = files_.find(path);
  if (it == files_.end()) {
    // With O_CREAT a name without a dot falls through and becomes a file.
    if (flags & O_DIRECTORY || (isDirectoryName(path) && !(flags & O_CREAT))) {
      open_[nextFd_] = Open{{}, 0, path};
      return nextFd_++;
    }
    if (!(flags & O_CREAT)) return failWith(ENOENT);
    it = files_.emplace(path, std::make_shared<std::vector<uint8_t>>()).first;
  } else if ((flags & O_CREAT) && (flags & O_EXCL)) {
    return failWith(EEXIST);
  }
  // Clears the shared buffer in place, so other descriptors on this file see it empty too.
  if (flags & O_TRUNC) it->second->clear();
  open_[nextFd_] = Open{it->second, 0, path};
  return nextFd_++;
}

std::string MemoryFileSystem::realPath(int fd) {
  Open* o = find(fd);
  if (!o) return {};
  return (std::filesystem::path("/") / o->path).lexically_normal().string();
}

ssize_t MemoryFileSystem::read(int fd, void* buffer, size_t count) {
  Open* o = find(fd);
  if (!o || !o->contents) return failWith(EBADF);
  // Another open may have truncated the file below this position: at position 10 with size 4 this
  // gives 4 - 4 = 0, end of file, instead of wrapping round.
  const size_t n = std::min(count, o->contents->size() - std::min(o->position, o->contents->size()));
  if (n == 0) return 0;
  std::memcpy(buffer, o->contents->data() + o->position, n);
  o->position += n;
  return ssize_t(n);
}

ssize_t MemoryFileSystem::pread(int fd, void* buffer, size_t count, off_t offset) {
  Open* o = find(fd);
  if (!o || !o->contents) return failWith(EBADF);
  if (offset < 0) return failWith(EINVAL);
  const size_t size = o->contents->size(), from = std::min(size_t(offset), size), n = std::min(count, size - from);
  if (n) std::memcpy(buffer, o->contents->data() + from, n);
  return ssize_t(n);
}

ssize_t MemoryFileSystem::write(int fd, const void* buffer, size_t count) {
  Open* o = find(fd);
  if (!o || !o->contents) return failWith(EBADF);
  // The total never shrinks: overwriting, truncating or unlinking gives no room back.
  if (written_ + count > kDiskSize) return failWith(ENOSPC);
  if (count == 0) return 0;
  written_ += count;
  std::vector<uint8_t>& c = *o->contents;
  // Growing from the position zero-fills any gap: size 4, position 10 and 3 bytes give size 13,
  // with bytes 4 to 9 zero.
  if (c.size() < o->position + count) c.resize(o->position + count);
  std::memcpy(c.data() + o->position, buffer, count);
  o->position += count;
  return ssize_t(count);
}

int MemoryFileSystem::fsync(int fd) { return find(fd) ? 0 : failWith(EBADF); }
int MemoryFileSystem::close(int fd) { return open_.erase(fd) ? 0 : failWith(EBADF); }

int MemoryFileSystem::rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return failWith(ENOENT);
  // Holds the buffer across the erase, which also lets a file be renamed to its own name.
  Contents c = it->second;
  files_.erase(it);
  files_[to] = c;
  return 0;
}

int MemoryFileSystem::link(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return failWith(ENOENT);
  if (files_.count(to)) return failWith(EEXIST);
  // Both names share one buffer, so a write through either shows in both.
  files_[to] = it->second;
  return 0;
}

int MemoryFileSystem::unlink(const std::string& path) { return files_.erase(path) ? 0 : failWith(ENOENT); }

int MemoryFileSystem::fstat(int fd, struct stat& st) {
  Open* o = find(fd);
  if (!o) return failWith(EBADF);
  st = {};
  st.st_mode = o->contents ? (S_IFREG | 0644) : (S_IFDIR | 0755);
  st.st_nlink = 1;
  st.st_size = o->contents ? off_t(o->contents->size()) : 0;
  return 0;
}

int MemoryFileSystem::lstat(const std::string& path, struct stat& st) {
  // Finds stored files only, so a directory name that open accepts still gives ENOENT here.
  auto it = files_.find(path);
  if (it == files_.end()) return failWith(ENOENT);
  st = {};
  st.st_mode = S_IFREG | 0644;
  st.st_nlink = 1;
  st.st_size = off_t(it->second->size());
  return 0;
}

int MemoryFileSystem::fchmod(int fd, mode_t) { return find(fd) ? 0 : failWith(EBADF); }
int MemoryFileSystem::fchown(int fd, uid_t, gid_t) { return find(fd) ? 0 : failWith(EBADF); }
int MemoryFileSystem::linkOpenFile(int, const std::string&) { return failWith(EOPNOTSUPP); }

}  // namespace zuv::fuzz
