// Buffered writing of a generated file; bytes go out exactly as composed (single-byte text,
// CR LF already in place).
#include "codegen/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zuv::codegen {

namespace {
constexpr size_t kFlushThreshold = 1 << 16;
}

bool OutputFile::create(const std::string& path) {
  abandon();
  failed_ = false;
  buffer_.clear();
  // A symbolic link keeps leading to the generated file; a file replaced keeps its mode.
  FileResult<std::string> target = resolveSymbolicLink(path, fs_);
  if (!target) return false;
  std::optional<ReplacementFile::Identity> identity;
  struct stat st {};
  if (fs_.lstat(target.value(), st) == 0) {
    if (S_ISCHR(st.st_mode)) {
      deviceFd_ = fs_.open(target.value(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
      open_ = deviceFd_ >= 0;
      return open_;
    }
    if (!S_ISREG(st.st_mode)) return false;
    identity = ReplacementFile::Identity{st.st_mode, st.st_uid, st.st_gid, false};
  }
  open_ = bool(file_.begin(target.value(), identity));
  return open_;
}

void OutputFile::write(std::string_view text) {
  if (!open_) return;
  buffer_.append(text);
  if (buffer_.size() >= kFlushThreshold) flush();
}

bool OutputFile::flush() {
  if (!open_) return !failed_;
  if (!buffer_.empty() && !failed_) {
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(buffer_.data()), buffer_.size());
    if (deviceFd_ >= 0 ? !writeAllTo(fs_, deviceFd_, bytes) : !file_.write(bytes)) failed_ = true;
  }
  buffer_.clear();
  return !failed_;
}

bool OutputFile::prepare() {
  if (!open_) return !failed_;
  flush();
  if (!failed_ && deviceFd_ < 0 && !file_.prepare()) failed_ = true;
  return !failed_;
}

bool OutputFile::close() {
  if (!open_) return !failed_;
  prepare();
  if (!failed_ && deviceFd_ < 0 && !file_.commit()) failed_ = true;
  abandon();
  return !failed_;
}

void OutputFile::abandon() {
  file_.abandon();
  if (deviceFd_ >= 0) fs_.close(deviceFd_);
  deviceFd_ = -1;
  buffer_.clear();
  open_ = false;
}

}  // namespace zuv::codegen
