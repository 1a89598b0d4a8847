// SPDX-License-Identifier: MIT
// The real file system: each call goes straight to POSIX.
#include "platform/file_system.h"

#include <fcntl.h>
#include <unistd.h>

namespace zuv {

// Hands each request to the matching system call without retrying, so callers deal with short
// transfers and interrupted calls themselves. Opening adds O_CLOEXEC to the caller's flags, so
// that a program started later does not inherit the descriptor. Naming an open file and finding
// its path both go through the descriptor's entry in /proc/self/fd.
int FileSystem::open(const std::string& path, int flags, mode_t mode) {
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}
ssize_t FileSystem::read(int fd, void* buffer, size_t count) { return ::read(fd, buffer, count); }
ssize_t FileSystem::pread(int fd, void* buffer, size_t count, off_t offset) {
  return ::pread(fd, buffer, count, offset);
}
ssize_t FileSystem::write(int fd, const void* buffer, size_t count) { return ::write(fd, buffer, count); }
int FileSystem::fsync(int fd) { return ::fsync(fd); }
int FileSystem::close(int fd) { return ::close(fd); }
int FileSystem::rename(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); }
int FileSystem::link(const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); }
int FileSystem::unlink(const std::string& path) { return ::unlink(path.c_str()); }
int FileSystem::fstat(int fd, struct stat& st) { return ::fstat(fd, &st); }
int FileSystem::lstat(const std::string& path, struct stat& st) { return ::lstat(path.c_str(), &st); }
int FileSystem::fchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int FileSystem::fchown(int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); }
int FileSystem::linkOpenFile(int fd, const std::string& to) {
  // Through /proc, which needs no privilege (AT_EMPTY_PATH does).
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  // The /proc entry is itself a symbolic link; without AT_SYMLINK_FOLLOW the call would try to
  // link that entry instead of the open file.
  return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW);
}

FileSystem& systemFileSystem() {
  static FileSystem fs;
  return fs;
}

std::string FileSystem::realPath(int fd) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = ::readlink(link.c_str(), target, sizeof target);
  // readlink adds no terminator and cuts a long path silently, so a full buffer (n == 4096) counts
  // as failure. A pipe's "pipe:[123]" fails the slash test.
  if (n <= 0 || size_t(n) >= sizeof target || target[0] != '/') return {};
  return std::string(target, size_t(n));
}

}  // namespace zuv
