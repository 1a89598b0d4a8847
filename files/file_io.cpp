// Whole-file reads, crash-safe saves and exclusive creation on POSIX.
#include "files/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cerrno>
#include <cstring>

namespace zuv {

namespace {

constexpr size_t kWriteChunk = 64 * 1024;

// A large file's buffer is asked to be backed by huge pages: filling 80 MB of fresh small
// pages costs some 20,000 page faults, several times the read itself.
void preferHugePages(std::vector<uint8_t>& buffer) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  const uintptr_t from = reinterpret_cast<uintptr_t>(buffer.data());
  const uintptr_t start = (from + kHugePage - 1) & ~(kHugePage - 1), end = (from + buffer.capacity()) & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#else
  (void)buffer;
#endif
}

FileError systemError(FileErrorKind kind, const char* what, const std::string& path, int error) {
  return {kind, error, std::string("cannot ") + what + " " + path + ": " + std::strerror(error)};
}

FileErrorKind readErrorKind(int error) { return error == ENOENT ? FileErrorKind::NotFound : FileErrorKind::ReadFailed; }

// Closes on scope exit unless released.
class FdGuard {
 public:
  FdGuard(FileSystem& fs, int fd) : fs_(fs), fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) fs_.close(fd_);
  }
  int get() const { return fd_; }
  // Closes now and reports the result: a failing close can mean data did not reach disk.
  int closeNow() {
    int r = fs_.close(fd_);
    fd_ = -1;
    return r;
  }

 private:
  FileSystem& fs_;
  int fd_;
};

FileResult<std::vector<uint8_t>> readUpTo(const std::string& path, uint64_t limit, bool refuseLarger,
                                          FileSystem& fs) {
  const int fd = fs.open(path, O_RDONLY);
  if (fd < 0) return systemError(readErrorKind(errno), "open", path, errno);
  FdGuard guard(fs, fd);
  struct stat st {};
  if (fs.fstat(fd, st) != 0) return systemError(FileErrorKind::ReadFailed, "read", path, errno);
  if (!S_ISREG(st.st_mode)) return systemError(FileErrorKind::ReadFailed, "read", path, EISDIR);
  if (refuseLarger && uint64_t(st.st_size) > limit)
    return FileError{FileErrorKind::TooLarge, 0,
                     "cannot read " + path + ": it is " + std::to_string(st.st_size) + " bytes, more than any diagram"};
  std::vector<uint8_t> data;
  data.reserve(std::min<uint64_t>(uint64_t(st.st_size), limit));
  preferHugePages(data);
  uint8_t chunk[kWriteChunk];
  while (data.size() < limit) {
    const size_t want = std::min<uint64_t>(sizeof chunk, limit - data.size());
    const ssize_t n = fs.read(fd, chunk, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return systemError(FileErrorKind::ReadFailed, "read", path, errno);
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  if (refuseLarger && data.size() >= limit) {
    // The file grew while being read; check there is nothing beyond the limit.
    uint8_t probe;
    if (fs.read(fd, &probe, 1) > 0)
      return FileError{FileErrorKind::TooLarge, 0, "cannot read " + path + ": larger than any diagram"};
  }
  return data;
}

FileStatus writeAll(FileSystem& fs, int fd, std::span<const uint8_t> bytes, const std::string& path) {
  size_t done = 0;
  while (done < bytes.size()) {
    const size_t want = std::min(kWriteChunk, bytes.size() - done);
    const ssize_t n = fs.write(fd, bytes.data() + done, want);
    if (n < 0) {
      if (errno == EINTR) continue;
      return {systemError(FileErrorKind::WriteFailed, "write", path, errno)};
    }
    if (n == 0) return {systemError(FileErrorKind::WriteFailed, "write", path, EIO)};
    done += size_t(n);
  }
  return {};
}

std::string directoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string temporaryNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  const size_t slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.size() > 200) base.resize(200);
  return dir + "." + base + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

// Makes a rename or link in the directory durable; a failure here cannot undo the save, so
// it is not reported.
void syncDirectory(FileSystem& fs, const std::string& path) {
  const int fd = fs.open(directoryOf(path), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  fs.fsync(fd);
  fs.close(fd);
}

// Writes the parts into a new temporary file beside path and flushes it to disk. Returns
// the temporary file's name; on failure nothing is left behind.
FileResult<std::string> writeTemporary(FileSystem& fs, const std::string& path,
                                       std::initializer_list<std::span<const uint8_t>> parts,
                                       std::optional<mode_t> mode) {
  const std::string temp = temporaryNameFor(path);
  const int fd = fs.open(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return systemError(FileErrorKind::WriteFailed, "create a temporary file beside", path, errno);
  FdGuard guard(fs, fd);
  auto fail = [&](FileError e) -> FileResult<std::string> {
    if (guard.get() >= 0) guard.closeNow();
    fs.unlink(temp);
    return e;
  };
  // Keep the old file's permissions; a failure only leaves the default ones.
  if (mode) (void)::fchmod(fd, *mode & 07777);
  for (std::span<const uint8_t> part : parts) {
    FileStatus s = writeAll(fs, fd, part, path);
    if (!s) return fail(*s.error);
  }
  if (fs.fsync(fd) != 0) return fail(systemError(FileErrorKind::WriteFailed, "flush", path, errno));
  if (guard.closeNow() != 0) return fail(systemError(FileErrorKind::WriteFailed, "close", path, errno));
  return temp;
}

bool hasWriteBit(const struct stat& st) { return st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH); }

}  // namespace

bool fileExists(const std::string& path, FileSystem& fs) {
  struct stat st {};
  return fs.lstat(path, st) == 0;
}

FileResult<std::vector<uint8_t>> readWholeFile(const std::string& path, FileSystem& fs) {
  return readUpTo(path, kMaxDiagramFileSize, true, fs);
}

FileResult<std::vector<uint8_t>> readFileHead(const std::string& path, size_t count, FileSystem& fs) {
  return readUpTo(path, count, false, fs);
}

FileStatus saveDiagramImage(const std::string& path, std::span<const uint8_t> image, FileSystem& fs) {
  // A symbolic link is saved through: the file it names is replaced, the link stays.
  std::string target = path;
  struct stat st {};
  if (fs.lstat(path, st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved)) return {systemError(FileErrorKind::NotWritable, "resolve", path, errno)};
    target = resolved;
  }
  std::optional<mode_t> mode;
  std::vector<uint8_t> oldTail;
  if (fs.lstat(target, st) == 0) {
    if (!S_ISREG(st.st_mode)) return {systemError(FileErrorKind::NotWritable, "write", path, EISDIR)};
    // Refuse what an in-place overwrite could not do; the write bits are checked too, so a
    // file marked read-only stays so even for a user the system would let through.
    if (!hasWriteBit(st)) return {systemError(FileErrorKind::NotWritable, "write", path, EACCES)};
    const int probe = fs.open(target, O_WRONLY);
    if (probe < 0) return {systemError(FileErrorKind::NotWritable, "write", path, errno)};
    fs.close(probe);
    mode = st.st_mode;
    FileResult<std::vector<uint8_t>> old = readWholeFile(target, fs);
    if (!old) return {old.error()};
    if (old.value().size() > image.size())
      oldTail.assign(old.value().begin() + std::ptrdiff_t(image.size()), old.value().end());
  } else if (errno != ENOENT) {
    return {systemError(FileErrorKind::WriteFailed, "write", path, errno)};
  }

  FileResult<std::string> temp = writeTemporary(fs, target, {image, oldTail}, mode);
  if (!temp) return {temp.error()};
  if (fs.rename(temp.value(), target) != 0) {
    const int error = errno;
    fs.unlink(temp.value());
    return {systemError(FileErrorKind::WriteFailed, "replace", path, error)};
  }
  syncDirectory(fs, target);
  return {};
}

FileStatus createDiagramFile(const std::string& path, std::span<const uint8_t> image, FileSystem& fs) {
  if (fileExists(path, fs)) return {FileError{FileErrorKind::AlreadyExists, EEXIST, "cannot create " + path + ": it exists already"}};
  FileResult<std::string> temp = writeTemporary(fs, path, {image}, std::nullopt);
  if (!temp) return {temp.error()};
  // A hard link puts the complete file in place only if the name is still free.
  const int linked = fs.link(temp.value(), path);
  const int error = errno;
  fs.unlink(temp.value());
  if (linked == 0) {
    syncDirectory(fs, path);
    return {};
  }
  if (error == EEXIST)
    return {FileError{FileErrorKind::AlreadyExists, EEXIST, "cannot create " + path + ": it exists already"}};
  if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EXDEV)
    return {systemError(FileErrorKind::WriteFailed, "create", path, error)};

  // File systems without hard links: create exclusively and remove it again on failure.
  const int fd = fs.open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0)
    return {systemError(errno == EEXIST ? FileErrorKind::AlreadyExists : FileErrorKind::WriteFailed, "create", path,
                        errno)};
  FdGuard guard(fs, fd);
  FileStatus s = writeAll(fs, fd, image, path);
  if (s && fs.fsync(fd) != 0) s = {systemError(FileErrorKind::WriteFailed, "flush", path, errno)};
  if (s && guard.closeNow() != 0) s = {systemError(FileErrorKind::WriteFailed, "close", path, errno)};
  if (!s) {
    if (guard.get() >= 0) guard.closeNow();
    fs.unlink(path);
    return s;
  }
  syncDirectory(fs, path);
  return {};
}

}  // namespace zuv
