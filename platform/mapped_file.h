// SPDX-License-Identifier: MIT
// A regular file mapped into memory to be read in place: no copy, and no fresh memory for the
// system to clear first.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/file_io.h"

namespace zuv {

// The file's bytes, mapped private and read-only: they are the pages the system holds for the
// file, so another program writing the file meanwhile may change what is read, as it would
// change a read in progress (but for a head taken as the process's own). A file cut short
// while mapped loses the pages past its new end, and reading one would kill the process
// (SIGBUS): while the mapping lives, such a read instead ends the process with the message
// given at mapping on standard error and the exit status given.
class MappedFile {
 public:
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();
  std::span<const uint8_t> bytes() const { return {data_, size_}; }

  // What a read of a lost page ends the process with.
  struct WhenCutShort {
    std::string message;  // a whole line, written as it is
    int exitStatus = 1;
  };
  // The file, when it is a regular file of at most `limit` bytes that can be mapped (an
  // empty file gives no bytes); else none, and reading it with readWholeFile tells why (or
  // reads it, when the system refuses to map it or too many mappings are being watched).
  // The pages holding the first `ownHead` bytes are copied at mapping, so another program's
  // writes no longer change them: what was checked there (a header's counts) stays so.
  static std::shared_ptr<const MappedFile> map(const std::string& path, WhenCutShort whenCutShort,
                                               FileSystem& fs = systemFileSystem(),
                                               uint64_t limit = kMaxDiagramFileSize, size_t ownHead = 0);

 private:
  MappedFile() = default;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  int watch_ = -1;  // the slot of the fault handler's table, -1 for none
  std::string line_;
};

}  // namespace zuv
