// SPDX-License-Identifier: MIT
// One generated file: written through a buffer into a temporary beside its name, and put in
// place of an older file of that name only when the run completed. A name that is a device
// (/dev/null, a terminal) is written straight to it.
#pragma once

#include <string>
#include <string_view>

#include "file_names/save_names.h"
#include "platform/file_io.h"
#include "platform/replacement_file.h"

namespace zuv::codegen {

class OutputFile {
 public:
  explicit OutputFile(FileSystem& fs) : file_(zuvSaveNames(), fs), fs_(fs) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // A file neither closed nor abandoned is abandoned.
  ~OutputFile() { abandon(); }

  // Starts the file (an existing one stays until close()); false when it cannot be created.
  // With `discard`, what is written goes nowhere and nothing is created.
  bool create(const std::string& path, bool discard = false);
  bool isOpen() const { return open_; }

  // Appends text; a failed write is remembered and reported by flush() and close().
  void write(std::string_view text);
  // Writes the buffered text out now; false when this or an earlier write failed.
  bool flush();
  // Writes out and flushes everything to disk, short of putting it in place; false when any
  // write failed. Lets a run make all its files ready before any replaces an older one.
  bool prepare();
  // Prepares and puts the complete file in place; false when any write failed (the old file
  // then stays). Closing a closed file is true.
  bool close();
  // Drops what was written: an older file of the name stays as it was.
  void abandon();

 private:
  ReplacementFile file_;
  FileSystem& fs_;
  int deviceFd_ = -1;
  std::string buffer_;
  bool open_ = false;
  bool failed_ = false;
  bool discard_ = false;
};

}  // namespace zuv::codegen
