// SPDX-License-Identifier: MIT
// The real file system with failures on demand and a log of the calls that change the disk,
// for tests of everything that writes through the file layer.
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace zuv::test {

class TestFileSystem : public FileSystem {
 public:
  int failAt = 0;               // the Nth disk-changing call fails with ENOSPC (from 1; 0 never)
  int killAt = 0;               // from the Nth call on everything fails, as if the process died
  bool noUnnamedFiles = false;  // O_TMPFILE unsupported, as on some file systems
  std::string refuseNewFilesIn;  // this directory may not be written (EACCES on creation)
  bool refuseOwner = false;     // fchown fails (EPERM), as for a user who is not root
  int calls = 0;
  std::vector<std::string> log;  // "write 5", "fsync 5", "close 5", "rename", "opendir 6", ...

  int open(const std::string& path, int flags, mode_t mode) override {
    const bool tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
    if (tmpfile && noUnnamedFiles) return refuse(EOPNOTSUPP);
    if ((tmpfile || (flags & O_CREAT)) && !refuseNewFilesIn.empty() &&
        (tmpfile ? path : path.substr(0, path.rfind('/'))) == refuseNewFilesIn)
      return refuse(EACCES);
    if (((flags & O_ACCMODE) != O_RDONLY || tmpfile) && fail()) return -1;
    if (dead()) return -1;
    const int fd = FileSystem::open(path, flags, mode);
    if ((flags & O_DIRECTORY) && !tmpfile) log.push_back("opendir " + std::to_string(fd));
    return fd;
  }
  ssize_t read(int fd, void* b, size_t n) override { return dead() ? -1 : FileSystem::read(fd, b, n); }
  ssize_t pread(int fd, void* b, size_t n, off_t at) override { return dead() ? -1 : FileSystem::pread(fd, b, n, at); }
  ssize_t write(int fd, const void* b, size_t n) override {
    log.push_back("write " + std::to_string(fd));
    return fail() ? -1 : FileSystem::write(fd, b, n);
  }
  int fsync(int fd) override {
    log.push_back("fsync " + std::to_string(fd));
    return fail() ? -1 : FileSystem::fsync(fd);
  }
  int close(int fd) override {
    log.push_back("close " + std::to_string(fd));
    const int r = FileSystem::close(fd);  // a dying process's files are closed too
    return dead() ? -1 : r;
  }
  int rename(const std::string& a, const std::string& b) override {
    log.push_back("rename");
    return fail() ? -1 : FileSystem::rename(a, b);
  }
  int link(const std::string& a, const std::string& b) override { return fail() ? -1 : FileSystem::link(a, b); }
  int linkOpenFile(int fd, const std::string& to) override {
    log.push_back("link " + std::to_string(fd));
    return fail() ? -1 : FileSystem::linkOpenFile(fd, to);
  }
  int unlink(const std::string& p) override { return dead() ? -1 : FileSystem::unlink(p); }
  int fchown(int fd, uid_t u, gid_t g) override {
    if (refuseOwner) return refuse(EPERM);
    return fail() ? -1 : FileSystem::fchown(fd, u, g);
  }
  int fchmod(int fd, mode_t m) override { return dead() ? -1 : FileSystem::fchmod(fd, m); }
  int lstat(const std::string& p, struct stat& st) override { return dead() ? -1 : FileSystem::lstat(p, st); }
  int fstat(int fd, struct stat& st) override { return dead() ? -1 : FileSystem::fstat(fd, st); }

 private:
  static int refuse(int error) {
    errno = error;
    return -1;
  }
  bool dead() {
    if (killAt == 0 || ++calls < killAt) return false;
    errno = EIO;
    return true;
  }
  bool fail() {
    if (dead()) return true;
    if (killAt || ++calls != failAt) return false;
    errno = ENOSPC;
    return true;
  }
};

}  // namespace zuv::test
