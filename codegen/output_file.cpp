// SPDX-License-Identifier: MIT
// Buffered writing of a generated file; bytes go out exactly as composed (single-byte text,
// CR LF already in place).
#include "codegen/output_file.h"

namespace zuv::codegen {

namespace {
// Compared after the append, so the buffer can exceed it: 65,535 bytes plus 10 more go out as one
// 65,545-byte write.
constexpr size_t kFlushThreshold = 1 << 16;
}

bool OutputFile::create(const std::string& path, bool discard) {
  // Closes an earlier device descriptor before deviceFd_ can be reused; failed_ survives
  // abandon(), hence its own reset.
  abandon();
  failed_ = false;
  buffer_.clear();
  discard_ = discard;
  open_ = discard || bool(beginWholeFile(path, file_, deviceFd_, fs_));
  if (!open_) abandon();
  return open_;
}

void OutputFile::write(std::string_view text) {
  if (!open_ || discard_) return;
  buffer_.append(text);
  if (buffer_.size() >= kFlushThreshold) flush();
}

bool OutputFile::flush() {
  if (!open_) return !failed_;
  if (!buffer_.empty() && !failed_) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size());
    if (deviceFd_ >= 0 ? !writeAllTo(fs_, deviceFd_, bytes) : !file_.write(bytes)) failed_ = true;
  }
  // Emptied after a failure too, so text for a failed file does not pile up in memory.
  buffer_.clear();
  return !failed_;
}

bool OutputFile::prepare() {
  if (!open_ || discard_) return !failed_;
  flush();
  if (!failed_ && deviceFd_ < 0 && !file_.prepare()) failed_ = true;
  return !failed_;
}

bool OutputFile::close() {
  // Clears open_, so a discarded file returns on the next line and never reaches commit().
  if (discard_) abandon();
  if (!open_) return !failed_;
  prepare();
  if (!failed_ && deviceFd_ < 0 && !file_.commit()) failed_ = true;
  abandon();
  return !failed_;
}

void OutputFile::abandon() {
  file_.abandon();
  if (deviceFd_ >= 0) fs_.close(deviceFd_);
  // Keeps a repeated abandon(), such as the destructor's after close(), from closing the
  // descriptor twice.
  deviceFd_ = -1;
  buffer_.clear();
  open_ = false;
}

}  // namespace zuv::codegen
