// Buffered writing of a generated file; bytes go out exactly as composed (single-byte text,
// CR LF already in place).
#include "codegen/output_file.h"

namespace zuv::codegen {

namespace {
constexpr size_t kFlushThreshold = 1 << 16;
}

bool OutputFile::create(const std::string& path) {
  close();
  failed_ = false;
  buffer_.clear();
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void OutputFile::write(std::string_view text) {
  if (!file_) return;
  buffer_.append(text);
  if (buffer_.size() >= kFlushThreshold) flush();
}

bool OutputFile::flush() {
  if (!file_) return !failed_;
  if (!buffer_.empty()) {
    if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) failed_ = true;
    buffer_.clear();
  }
  if (std::fflush(file_) != 0) failed_ = true;
  return !failed_;
}

bool OutputFile::close() {
  if (!file_) return !failed_;
  flush();
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace zuv::codegen
