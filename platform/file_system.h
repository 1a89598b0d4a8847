// SPDX-License-Identifier: MIT
// The file layer's view of the operating system: one virtual per system call it makes.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace zuv {

// The system calls the layer makes, one virtual each, so tests can make any of them fail.
// Each returns what the POSIX call returns and sets errno the same way.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual int open(const std::string& path, int flags, mode_t mode = 0);
  virtual ssize_t read(int fd, void* buffer, size_t count);
  // Reads at an offset without moving the file position; may be called from several threads
  // at once on the same file.
  virtual ssize_t pread(int fd, void* buffer, size_t count, off_t offset);
  virtual ssize_t write(int fd, const void* buffer, size_t count);
  virtual int fsync(int fd);
  virtual int close(int fd);
  virtual int rename(const std::string& from, const std::string& to);
  virtual int link(const std::string& from, const std::string& to);
  virtual int unlink(const std::string& path);
  virtual int fstat(int fd, struct stat& st);
  virtual int lstat(const std::string& path, struct stat& st);
  virtual int fchmod(int fd, mode_t mode);
  virtual int fchown(int fd, uid_t owner, gid_t group);
  // Gives an open file without a name (O_TMPFILE) the name `to`; fails if `to` exists.
  virtual int linkOpenFile(int fd, const std::string& to);
  // The absolute path of the open file with every link resolved (what it is, not the name
  // it was opened by, so no rename or link after the open can change the answer); empty
  // when it cannot be told.
  virtual std::string realPath(int fd);
};

// The real file system.
FileSystem& systemFileSystem();

}  // namespace zuv
