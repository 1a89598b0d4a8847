// SPDX-License-Identifier: MIT
// Temporary files that replace a file whole, unnamed where the file system allows.
#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/file_helpers.h"

namespace zuv {

using fileio::systemError;

namespace {

// Errors that say the directory refuses new files (as opposed to a failing disk).
bool isPermissionError(int error) { return error == EACCES || error == EPERM || error == EROFS; }
// Errors of O_TMPFILE on a file system that does not support it.
bool isUnsupported(int error) { return error == EOPNOTSUPP || error == EISDIR || error == EINVAL; }

}  // namespace

// The error is built before this call, so the close and unlink in abandon cannot disturb the errno
// it holds.
FileStatus ReplacementFile::fail(FileError error) {
  abandon();
  return {std::move(error)};
}

FileStatus ReplacementFile::begin(const std::string& path, const std::optional<Identity>& identity) {
  abandon();
  path_ = path;
  const std::string leftover = names_.temporary(path);
  fs_.unlink(leftover);  // what an interrupted save left behind
  fd_ = fs_.open(fileio::directoryOf(path), O_TMPFILE | O_WRONLY, 0666);
  unnamed_ = fd_ >= 0;
  if (fd_ < 0 && isUnsupported(errno)) {
    fd_ = fs_.open(leftover, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd_ >= 0) temporary_ = leftover;
  }
  if (fd_ < 0) {
    const int error = errno;
    return fail(systemError(isPermissionError(error) ? FileErrorKind::NotWritable : FileErrorKind::WriteFailed,
                            "create a temporary file beside", path, error));
  }
  if (identity) {
    struct stat st {};
    if (fs_.fstat(fd_, st) != 0) return fail(systemError(FileErrorKind::WriteFailed, "create", path, errno));
    if ((st.st_uid != identity->owner || st.st_gid != identity->group) &&
        fs_.fchown(fd_, identity->owner, identity->group) != 0 && identity->ownerRequired)
      return fail(systemError(FileErrorKind::NotWritable, "give the owner and group to a new", path, errno));
    // After the owner: a change of owner clears the set-id bits. A mode that cannot be given
    // only leaves the default one.
    (void)fs_.fchmod(fd_, identity->mode & 07777);
  }
  return {};
}

FileStatus ReplacementFile::write(std::span<const uint8_t> bytes) {
  if (fd_ < 0) return {systemError(FileErrorKind::WriteFailed, "write", path_, EBADF)};
  FileStatus s = fileio::writeAll(fs_, fd_, bytes, path_);
  if (!s) return fail(*s.error);
  return {};
}

FileStatus ReplacementFile::nameTemporary() {
  const std::string leftover = names_.temporary(path_);
  if (fs_.linkOpenFile(fd_, leftover) != 0) {
    if (errno != EEXIST || fs_.unlink(leftover) != 0 || fs_.linkOpenFile(fd_, leftover) != 0)
      return fail(systemError(FileErrorKind::WriteFailed, "name the temporary file of", path_, errno));
  }
  temporary_ = leftover;
  return {};
}

FileStatus ReplacementFile::prepare() {
  // Lets commit follow an explicit prepare, which has already set fd_ to -1 and would otherwise
  // fail with EBADF.
  if (prepared_) return {};
  if (fd_ < 0) return {systemError(FileErrorKind::WriteFailed, "write", path_, EBADF)};
  if (fs_.fsync(fd_) != 0) return fail(systemError(FileErrorKind::WriteFailed, "flush", path_, errno));
  if (unnamed_) {
    if (FileStatus s = nameTemporary(); !s) return s;
  }
  const int fd = fd_;
  // Cleared before the close, so that a failure does not make abandon close the same number twice.
  fd_ = -1;
  if (fs_.close(fd) != 0) return fail(systemError(FileErrorKind::WriteFailed, "close", path_, errno));
  prepared_ = true;
  return {};
}

FileStatus ReplacementFile::commit() {
  if (FileStatus s = prepare(); !s) return s;
  if (fs_.rename(temporary_, path_) != 0) return fail(systemError(FileErrorKind::WriteFailed, "replace", path_, errno));
  // The temporary's name is gone after the rename; forgetting it keeps a later abandon from
  // unlinking it.
  temporary_.clear();
  prepared_ = false;
  fileio::syncDirectory(fs_, path_);
  return {};
}

FileStatus ReplacementFile::commitAsNew() {
  if (fd_ < 0) return {systemError(FileErrorKind::WriteFailed, "write", path_, EBADF)};
  if (fs_.fsync(fd_) != 0) return fail(systemError(FileErrorKind::WriteFailed, "flush", path_, errno));
  // A link puts the complete file in place only if the name is still free.
  const int linked = unnamed_ ? fs_.linkOpenFile(fd_, path_) : 0;
  // Saved because the close below may change errno.
  const int linkError = errno;
  const int fd = fd_;
  fd_ = -1;
  if (fs_.close(fd) != 0) return fail(systemError(FileErrorKind::WriteFailed, "close", path_, errno));
  int error = linkError;
  bool done = unnamed_ && linked == 0;
  if (!unnamed_) {
    // Unlike rename, link fails with EEXIST instead of replacing an existing file.
    done = fs_.link(temporary_, path_) == 0;
    error = errno;
  }
  // Removes the temporary name only; a file linked just above lives on under path_.
  abandon();
  if (done) {
    fileio::syncDirectory(fs_, path_);
    return {};
  }
  if (error == EEXIST) return {FileError{FileErrorKind::AlreadyExists, EEXIST, "cannot create " + path_ + ": it exists already"}};
  return {systemError(FileErrorKind::WriteFailed, "create", path_, error)};
}

void ReplacementFile::abandon() {
  if (fd_ >= 0) fs_.close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) fs_.unlink(temporary_);
  temporary_.clear();
  unnamed_ = false;
  prepared_ = false;
}

}  // namespace zuv
