// SPDX-License-Identifier: MIT
// Small pieces the file layer's writers share: error values, whole writes, directory syncs
// and file names of bounded length. Used only by the file layer (file_io, replacement_file).
#pragma once

#include <sys/stat.h>

#include <functional>
#include <span>
#include <string>

#include "platform/file_io.h"

namespace zuv::fileio {

// The error of a failed system call: "cannot WHAT PATH: strerror(error)".
FileError systemError(FileErrorKind kind, const char* what, const std::string& path, int error);

// Writes every byte (in chunks, retrying interrupted writes).
FileStatus writeAll(FileSystem& fs, int fd, std::span<const uint8_t> bytes, const std::string& path);

// "dir" of "dir/name" ("." for a bare name, "/" for "/name"), and "name".
std::string directoryOf(const std::string& path);
std::string baseNameOf(const std::string& path);

// "dir/.NAME" + suffix, with NAME shortened (and a hash of the whole name added) when the
// result would exceed a file name's 255 bytes.
std::string hiddenNameBeside(const std::string& path, const std::string& suffix);

// Makes a rename or link in the directory of path durable. A failure here cannot undo what
// was done, so it is not reported.
void syncDirectory(FileSystem& fs, const std::string& path);

// Opens a file for reading without blocking (a FIFO never hangs the program) and fills `st`:
// the descriptor, or the error when it cannot be opened, is not a regular file, lies outside
// what `admit` (when given) agrees to, or is larger than `limit` bytes.
FileResult<int> openForReading(FileSystem& fs, const std::string& path, uint64_t limit, struct stat& st,
                               const std::function<bool(const std::string& resolved)>* admit = nullptr);

// Closes on scope exit unless closed before.
class FdGuard {
 public:
  FdGuard(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;
  ~FdGuard() {
    if (fd_ >= 0) fs_.close(fd_);
  }
  int get() const { return fd_; }
  // Gives the descriptor up without closing it.
  void release() { fd_ = -1; }
  // Closes now and reports the result: a failing close can mean data did not reach disk.
  int closeNow() {
    const int r = fd_ >= 0 ? fs_.close(fd_) : 0;
    fd_ = -1;
    return r;
  }

 private:
  FileSystem& fs_;
  int fd_;
};

}  // namespace zuv::fileio
