// SPDX-License-Identifier: MIT
// Picture files written through the file layer as they are drawn.
#include "app/qtgui/picture_output.h"

#include <unistd.h>

#include <span>

namespace zuv {

namespace {
// Gathers a picture's bytes in memory and passes them on once 1 MiB is reached or at commit, to a
// descriptor if deviceFd_ is set and otherwise to the replacement file. A begin call comes first,
// then writes through QIODevice, then commit. The first error stays in error_ and fails later
// writes until abandon() resets everything.
constexpr size_t kFlushAt = 1 << 20;
}

PictureOutput::PictureOutput(const SaveNames& names, FileSystem& fs) : fs_(fs), file_(names, fs) {}

PictureOutput::~PictureOutput() { abandon(); }

FileStatus PictureOutput::begin(const std::string& path) {
  abandon();
  path_ = path;
  FileStatus s = beginWholeFile(path, file_, deviceFd_, fs_);
  if (!s) return s;
  ownsDevice_ = deviceFd_ >= 0;
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
  return s;
}

void PictureOutput::beginStandardOutput() {
  abandon();
  path_ = "standard output";
  // ownsDevice_ stays false, so abandon() leaves the process's standard output open.
  deviceFd_ = STDOUT_FILENO;
  open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool PictureOutput::flushBuffer() {
  if (!error_ && !buffer_.empty()) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size());
    FileStatus s = deviceFd_ >= 0 ? writeAllTo(fs_, deviceFd_, bytes, path_) : file_.write(bytes);
    if (!s) error_ = s.error;
  }
  buffer_.clear();
  return !error_;
}

qint64 PictureOutput::writeData(const char* data, qint64 size) {
  if (error_ || !isOpen()) return -1;
  buffer_.append(data, size_t(size));
  if (buffer_.size() >= kFlushAt && !flushBuffer()) return -1;
  // Accepted may mean only buffered: a write error can surface in a later call or in commit().
  return size;
}

FileStatus PictureOutput::commit() {
  if (!isOpen() && !error_)
    return {FileError{FileErrorKind::WriteFailed, 0, "cannot write " + path_ + ": it was not begun"}};
  flushBuffer();
  if (!error_ && deviceFd_ < 0) {
    FileStatus s = file_.commit();
    if (!s) error_ = s.error;
  }
  // Copied first, because abandon() clears error_.
  FileStatus result{error_};
  abandon();
  return result;
}

void PictureOutput::abandon() {
  if (isOpen()) close();
  file_.abandon();
  if (ownsDevice_) fs_.close(deviceFd_);
  deviceFd_ = -1;
  ownsDevice_ = false;
  buffer_.clear();
  error_.reset();
}

}  // namespace zuv
