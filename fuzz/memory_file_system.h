// SPDX-License-Identifier: MIT
// A file system in memory for the fuzz targets: whatever a fuzzed diagram or script names,
// nothing on the real disk is read or written. Directories are implicit; there are no links.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/file_io.h"

namespace zuv::fuzz {

class MemoryFileSystem : public FileSystem {
 public:
  // A file's contents (created empty when missing).
  std::vector<uint8_t>& file(const std::string& path);

  int open(const std::string& path, int flags, mode_t mode = 0) override;
  ssize_t read(int fd, void* buffer, size_t count) override;
  ssize_t pread(int fd, void* buffer, size_t count, off_t offset) override;
  ssize_t write(int fd, const void* buffer, size_t count) override;
  int fsync(int fd) override;
  int close(int fd) override;
  int rename(const std::string& from, const std::string& to) override;
  int link(const std::string& from, const std::string& to) override;
  int unlink(const std::string& path) override;
  int fstat(int fd, struct stat& st) override;
  int lstat(const std::string& path, struct stat& st) override;
  int fchmod(int fd, mode_t mode) override;
  int fchown(int fd, uid_t owner, gid_t group) override;
  int linkOpenFile(int fd, const std::string& to) override;
  // The name the file was opened by, made absolute and lexical ("/" for a relative one):
  // there are no links to resolve.
  std::string realPath(int fd) override;

 private:
  using Contents = std::shared_ptr<std::vector<uint8_t>>;
  struct Open {
    Contents contents;  // none for a directory
    size_t position = 0;
    std::string path;
  };
  Open* find(int fd);

  std::map<std::string, Contents> files_;
  std::map<int, Open> open_;
  int nextFd_ = 3;
  size_t written_ = 0;  // all writes together are bounded, like a small disk
};

}  // namespace zuv::fuzz
