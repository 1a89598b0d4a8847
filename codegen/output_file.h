// One generated file: created anew, written through a buffer, closed at the end of a run.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zuv::codegen {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { close(); }

  // Creates (or replaces) the file; false when it cannot be created.
  bool create(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }

  // Appends text; a failed write is remembered and reported by flush() and close().
  void write(std::string_view text);
  // Writes the buffered text out now; false when this or an earlier write failed.
  bool flush();
  // Flushes and closes; false when any write failed. Closing a closed file is true.
  bool close();

 private:
  std::FILE* file_ = nullptr;
  std::string buffer_;
  bool failed_ = false;
};

}  // namespace zuv::codegen
