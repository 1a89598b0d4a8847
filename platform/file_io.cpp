// SPDX-License-Identifier: MIT
// Bounded reads of regular files, identity-keeping saves and exclusive creation on POSIX.
#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

#include "platform/file_helpers.h"
#include "platform/replacement_file.h"
#include "platform/side_by_side.h"

namespace zuv {

using fileio::FdGuard;
using fileio::systemError;

namespace {

// Growth past the size measured at opening is read this much at a time, the rest up to a
// megabyte per call.
constexpr size_t kReadChunk = 64 * 1024;
constexpr size_t kLargestRead = 1u << 20;
// A file is read on one thread more for each of these: starting a thread costs far less than
// filling this many bytes of fresh memory.
constexpr uint64_t kBytesPerReadingThread = 8u << 20;

FileErrorKind readErrorKind(int error) { return error == ENOENT ? FileErrorKind::NotFound : FileErrorKind::ReadFailed; }

FileError tooLarge(const std::string& path, const std::string& why) {
  return {FileErrorKind::TooLarge, 0, "cannot read " + path + ": " + why};
}

// Reads `count` bytes from `offset` of the file into `into`, retrying interrupted reads; stops
// early at the end of the file. Returns the bytes read, or -1 with errno set.
int64_t readRange(FileSystem& fs, int fd, uint8_t* into, uint64_t offset, uint64_t count) {
  uint64_t done = 0;
  while (done < count) {
    const ssize_t n = fs.pread(fd, into + done, size_t(std::min<uint64_t>(count - done, kLargestRead)), off_t(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += uint64_t(n);
  }
  return int64_t(done);
}

// The bytes the file had when it was opened go straight into `data`, sized to them, in
// `slices` slices side by side. Returns the bytes read in a row from the start
// (fewer when the file shrank meanwhile), or -1 with the errno of a failed read.
int64_t readKnownSize(FileSystem& fs, int fd, std::vector<uint8_t>& data, int slices) {
  const uint64_t size = data.size();
  std::vector<int64_t> got(size_t(slices), 0);
  std::vector<int> error(size_t(slices), 0);
  runSideBySide(slices, [&](int i) {
    const uint64_t from = size * uint64_t(i) / uint64_t(slices), to = size * uint64_t(i + 1) / uint64_t(slices);
    got[size_t(i)] = readRange(fs, fd, data.data() + from, from, to - from);
    if (got[size_t(i)] < 0) error[size_t(i)] = errno;
  });
  int64_t total = 0;
  for (int i = 0; i < slices; ++i) {
    if (got[size_t(i)] < 0) {
      errno = error[size_t(i)];
      return -1;
    }
    total += got[size_t(i)];
    if (uint64_t(total) < size * uint64_t(i + 1) / uint64_t(slices)) break;  // the file ended here
  }
  return total;
}

using Admission = std::function<bool(const std::string& resolved)>;

FileResult<std::vector<uint8_t>> readUpTo(const std::string& path, uint64_t limit, bool refuseLarger, FileSystem& fs,
                                          const Admission* admit = nullptr) {
  struct stat st {};
  const FileResult<int> opened = fileio::openForReading(fs, path, refuseLarger ? limit : UINT64_MAX, st, admit);
  if (!opened) return opened.error();
  const int fd = opened.value();
  FdGuard guard(fs, fd);
  std::vector<uint8_t> data;
  try {
    const uint64_t expected = std::min<uint64_t>(uint64_t(st.st_size), limit);
    // A large file is read on several threads, into memory they have put in place.
    const int threads = threadsFor(expected, kBytesPerReadingThread);
    data.reserve(expected);
    prepareLargeBuffer(data, threads);
    data.resize(expected);
    const int64_t known = readKnownSize(fs, fd, data, threads);
    if (known < 0) return systemError(FileErrorKind::ReadFailed, "read", path, errno);
    if (uint64_t(known) < expected) {
      data.resize(size_t(known));
    } else {
      // The file may have grown since it was measured: read on to its end or the limit,
      // through a chunk of its own, so that a file that did not grow moves nothing.
      uint8_t chunk[kReadChunk];
      while (data.size() < limit) {
        const uint64_t want = std::min<uint64_t>(sizeof chunk, limit - data.size());
        const int64_t n = readRange(fs, fd, chunk, data.size(), want);
        if (n < 0) return systemError(FileErrorKind::ReadFailed, "read", path, errno);
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
      }
    }
  } catch (const std::bad_alloc&) {
    return tooLarge(path, "not enough memory to hold it");
  }
  if (refuseLarger && data.size() >= limit) {
    // The file grew while being read; check there is nothing beyond the limit.
    uint8_t probe;
    if (readRange(fs, fd, &probe, data.size(), 1) > 0)
      return tooLarge(path, "more than the " + std::to_string(limit) + " bytes allowed");
  }
  return data;
}

bool hasWriteBit(const struct stat& st) { return st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH); }

// Writes the bytes into the newly created file open on fd, flushes and closes it; on any
// failure the file is removed again.
FileStatus writeFlushAndClose(FileSystem& fs, int fd, const std::string& path, std::span<const uint8_t> bytes) {
  FdGuard guard(fs, fd);
  FileStatus s = fileio::writeAll(fs, fd, bytes, path);
  if (s && fs.fsync(fd) != 0) s = {systemError(FileErrorKind::WriteFailed, "flush", path, errno)};
  if (s && guard.closeNow() != 0) s = {systemError(FileErrorKind::WriteFailed, "close", path, errno)};
  if (!s) {
    guard.closeNow();
    fs.unlink(path);
  }
  return s;
}

// Writes the parts into a fresh file at `path` (created exclusively, the name freed first)
// and flushes it; false after removing what was written.
FileStatus writeFreshCopy(FileSystem& fs, const std::string& path, std::span<const uint8_t> bytes) {
  fs.unlink(path);
  const int fd = fs.open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
  if (fd < 0) return {systemError(FileErrorKind::WriteFailed, "create", path, errno)};
  return writeFlushAndClose(fs, fd, path, bytes);
}

// Overwrites the file from its first byte without truncating it and flushes it.
FileStatus overwrite(FileSystem& fs, const std::string& path, std::span<const uint8_t> bytes) {
  const int fd = fs.open(path, O_WRONLY | O_NOFOLLOW);
  if (fd < 0) return {systemError(FileErrorKind::WriteFailed, "write", path, errno)};
  FdGuard guard(fs, fd);
  FileStatus s = fileio::writeAll(fs, fd, bytes, path);
  if (s && fs.fsync(fd) != 0) s = {systemError(FileErrorKind::WriteFailed, "flush", path, errno)};
  if (s && guard.closeNow() != 0) s = {systemError(FileErrorKind::WriteFailed, "close", path, errno)};
  return s;
}

// The in-place save: a flushed copy of the old contents first (beside the file, else in the
// temporary directory), then the image over the file. After a failed write the old contents
// are put back; if even that fails the copy stays and the error names it.
FileStatus saveInPlace(FileSystem& fs, const std::string& path, std::span<const uint8_t> image,
                       const std::vector<uint8_t>& old, const struct stat& st, const SaveNames& saveNames) {
  const InPlaceBackupNames names = saveNames.inPlaceBackup(path, st);
  std::string backup = names.beside;
  FileStatus kept = writeFreshCopy(fs, backup, old);
  if (!kept) {
    backup = names.elsewhere;
    kept = writeFreshCopy(fs, backup, old);
  }
  if (!kept) return {FileError{FileErrorKind::WriteFailed, kept.error->systemError,
                               "cannot keep a copy of " + path + " before writing it in place: " + kept.error->description}};
  FileStatus written = overwrite(fs, path, image);
  if (!written) {
    if (!overwrite(fs, path, old)) {
      written.error->description += "; its old contents are in " + backup;
      return written;
    }
  }
  fs.unlink(backup);
  return written;
}

void removeLeftovers(FileSystem& fs, const std::string& path, const struct stat& st, const SaveNames& saveNames) {
  const InPlaceBackupNames names = saveNames.inPlaceBackup(path, st);
  fs.unlink(names.beside);
  fs.unlink(names.elsewhere);
}

}  // namespace

namespace fileio {

FileResult<int> openForReading(FileSystem& fs, const std::string& path, uint64_t limit, struct stat& st,
                               const std::function<bool(const std::string& resolved)>* admit) {
  // Without blocking: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = fs.open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return systemError(readErrorKind(errno), "open", path, errno);
  FdGuard guard(fs, fd);
  if (fs.fstat(fd, st) != 0) return systemError(FileErrorKind::ReadFailed, "read", path, errno);
  if (!S_ISREG(st.st_mode))
    return FileError{FileErrorKind::NotRegular, 0, "cannot read " + path + ": not a regular file"};
  if (admit) {
    const std::string resolved = fs.realPath(fd);
    if (resolved.empty() || !(*admit)(resolved))
      return FileError{FileErrorKind::Outside, 0,
                       "cannot read " + path + ": it is " + (resolved.empty() ? path : resolved) +
                           ", outside the folders it may be read from"};
  }
  if (uint64_t(st.st_size) > limit)
    return tooLarge(
        path, "it is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(limit) + " allowed");
  guard.release();
  return fd;
}

}  // namespace fileio

// A large file's buffer is asked to be backed by huge pages (filling 80 MB of fresh small
// pages costs some 20,000 page faults, several times the read itself), and its pages are put
// in place by `threads` threads at once: the system clears every fresh page, which can take
// far longer than the copy (on a virtual machine whose host has to supply the memory first,
// ten times as long), and the vector then clears them once more on one thread.
void prepareLargeBuffer([[maybe_unused]] std::vector<uint8_t>& buffer, [[maybe_unused]] int threads) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  const uintptr_t from = reinterpret_cast<uintptr_t>(buffer.data());
  const uintptr_t start = (from + kHugePage - 1) & ~(kHugePage - 1),
                  end = (from + buffer.capacity()) & ~(kHugePage - 1);
  if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
#endif
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  if (threads > 1) {
    const uintptr_t pageMask = uintptr_t(::sysconf(_SC_PAGESIZE)) - 1, size = buffer.capacity();
    runSideBySide(threads, [&](int i) {
      const uintptr_t a = (from + size * uintptr_t(i) / uintptr_t(threads)) & ~pageMask;
      const uintptr_t b = (from + size * uintptr_t(i + 1) / uintptr_t(threads)) & ~pageMask;
      if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_POPULATE_WRITE);  // only a hint: errors are ignored
    });
  }
#endif
}

FileStatus writeAllTo(FileSystem& fs, int fd, std::span<const uint8_t> bytes, const std::string& path) {
  return fileio::writeAll(fs, fd, bytes, path);
}

bool fileExists(const std::string& path, FileSystem& fs) {
  struct stat st {};
  return fs.lstat(path, st) == 0;
}

FileResult<std::vector<uint8_t>> readWholeFile(const std::string& path, FileSystem& fs, uint64_t limit) {
  return readUpTo(path, limit, true, fs);
}

FileResult<std::vector<uint8_t>> readWholeFileWithin(const std::string& path, const std::vector<std::string>& folders,
                                                     const Admission& admitOutside, FileSystem& fs, uint64_t limit) {
  std::vector<std::string> resolved;
  for (const std::string& f : folders)
    if (std::string r = resolvedFolder(f); !r.empty()) resolved.push_back(std::move(r));
  const Admission admit = [&](const std::string& file) {
    for (const std::string& folder : resolved)
      if (isWithinFolder(file, folder)) return true;
    return admitOutside && admitOutside(file);
  };
  return readUpTo(path, limit, true, fs, &admit);
}

bool isWithinFolder(const std::string& file, const std::string& folder) {
  if (folder.empty() || file.compare(0, folder.size(), folder) != 0) return false;
  return file.size() == folder.size() || folder.back() == '/' || file[folder.size()] == '/';
}

std::string resolvedFolder(const std::string& folder) {
  if (folder.empty()) return {};
  char resolved[PATH_MAX];
  if (::realpath(folder.c_str(), resolved)) return resolved;
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  return ec ? std::string() : absolute.lexically_normal().string();
}

FileResult<std::vector<uint8_t>> readFileHead(const std::string& path, size_t count, FileSystem& fs) {
  return readUpTo(path, count, false, fs);
}

FileResult<std::string> resolveSymbolicLink(const std::string& path, FileSystem& fs) {
  struct stat st {};
  if (fs.lstat(path, st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return systemError(FileErrorKind::NotWritable, "resolve", path, errno);
  return std::string(resolved);
}

bool staysInsideDirectory(const std::string& directory, const std::string& name) {
  namespace fsys = std::filesystem;
  if (name.empty() || name.front() == '/') return false;
  std::error_code ec;
  const fsys::path root = fsys::weakly_canonical(directory.empty() ? "." : directory, ec);
  if (ec) return false;
  // Resolves every part that exists (symbolic links included) and ".." lexically after it.
  const fsys::path full = fsys::weakly_canonical(root / name, ec);
  if (ec) return false;
  auto [end, rest] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
  return end == root.end() && rest != full.end();
}

FileStatus saveWholeKeepingIdentity(const std::string& path, std::span<const uint8_t> image, const SaveNames& names,
                                    FileSystem& fs) {
  FileResult<std::string> target = resolveSymbolicLink(path, fs);
  struct stat st {};
  if (target && fs.lstat(target.value(), st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) > image.size())
    return replaceWholeFile(path, image, names, fs);
  return saveKeepingIdentity(path, image, names, fs);
}

FileStatus saveKeepingIdentity(const std::string& path, std::span<const uint8_t> image, const SaveNames& names,
                               FileSystem& fs) {
  FileResult<std::string> resolved = resolveSymbolicLink(path, fs);
  if (!resolved) return {resolved.error()};
  const std::string& target = resolved.value();
  struct stat st {};
  if (fs.lstat(target, st) != 0) {
    if (errno != ENOENT) return {systemError(FileErrorKind::WriteFailed, "write", path, errno)};
    ReplacementFile file(names, fs);
    FileStatus s = file.begin(target);
    if (s) s = file.write(image);
    if (s) s = file.commit();
    return s;
  }
  if (!S_ISREG(st.st_mode)) return {systemError(FileErrorKind::NotWritable, "write", path, EISDIR)};
  // Refuse what an in-place overwrite could not do; the write bits are checked too, so a
  // file marked read-only stays so even for a user the system would let through.
  if (!hasWriteBit(st)) return {systemError(FileErrorKind::NotWritable, "write", path, EACCES)};
  const int probe = fs.open(target, O_WRONLY | O_NONBLOCK);
  if (probe < 0) return {systemError(FileErrorKind::NotWritable, "write", path, errno)};
  fs.close(probe);
  FileResult<std::vector<uint8_t>> old = readWholeFile(target, fs);
  if (!old) return {old.error()};
  std::span<const uint8_t> tail;
  if (old.value().size() > image.size()) tail = std::span<const uint8_t>(old.value()).subspan(image.size());

  FileStatus s;
  ReplacementFile file(names, fs);
  // Other names of the file would keep the old contents after a rename.
  if (st.st_nlink <= 1) s = file.begin(target, ReplacementFile::Identity{st.st_mode, st.st_uid, st.st_gid});
  if (st.st_nlink > 1 || (!s && s.error->kind == FileErrorKind::NotWritable)) {
    s = saveInPlace(fs, target, image, old.value(), st, names);
  } else {
    if (s) s = file.write(image);
    if (s) s = file.write(tail);
    if (s) s = file.commit();
  }
  // The copy an interrupted in-place save left is obsolete once a save has succeeded.
  if (s) removeLeftovers(fs, target, st, names);
  return s;
}

FileStatus beginWholeFile(const std::string& path, ReplacementFile& file, int& deviceFd, FileSystem& fs) {
  deviceFd = -1;
  FileResult<std::string> resolved = resolveSymbolicLink(path, fs);
  if (!resolved) return {resolved.error()};
  const std::string& target = resolved.value();
  std::optional<ReplacementFile::Identity> identity;
  struct stat st {};
  if (fs.lstat(target, st) == 0) {
    if (S_ISCHR(st.st_mode)) {
      deviceFd = fs.open(target, O_WRONLY | O_NONBLOCK | O_NOCTTY);
      if (deviceFd < 0) return {systemError(FileErrorKind::WriteFailed, "open", path, errno)};
      return {};
    }
    if (!S_ISREG(st.st_mode)) return {systemError(FileErrorKind::NotWritable, "write", path, EISDIR)};
    if (!hasWriteBit(st)) return {systemError(FileErrorKind::NotWritable, "write", path, EACCES)};
    identity = ReplacementFile::Identity{st.st_mode, st.st_uid, st.st_gid, false};
  }
  return file.begin(target, identity);
}

FileStatus replaceWholeFile(const std::string& path, std::span<const uint8_t> bytes, const SaveNames& names,
                            FileSystem& fs) {
  ReplacementFile file(names, fs);
  int deviceFd = -1;
  FileStatus s = beginWholeFile(path, file, deviceFd, fs);
  if (s && deviceFd >= 0) {
    FdGuard guard(fs, deviceFd);
    return fileio::writeAll(fs, deviceFd, bytes, path);
  }
  if (s) s = file.write(bytes);
  if (s) s = file.commit();
  return s;
}

FileStatus createNewFile(const std::string& path, std::span<const uint8_t> image, const SaveNames& names,
                         FileSystem& fs) {
  if (fileExists(path, fs)) return {FileError{FileErrorKind::AlreadyExists, EEXIST, "cannot create " + path + ": it exists already"}};
  ReplacementFile file(names, fs);
  FileStatus s = file.begin(path);
  if (s) s = file.write(image);
  if (s) s = file.commitAsNew();
  if (s || s.error->kind == FileErrorKind::AlreadyExists) return s;
  const int error = s.error->systemError;
  if (error != EPERM && error != ENOTSUP && error != EOPNOTSUPP && error != EXDEV) return s;

  // File systems without hard links: create exclusively and remove it again on failure.
  const int fd = fs.open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0)
    return {systemError(errno == EEXIST ? FileErrorKind::AlreadyExists : FileErrorKind::WriteFailed, "create", path,
                        errno)};
  s = writeFlushAndClose(fs, fd, path, image);
  if (!s) return s;
  fileio::syncDirectory(fs, path);
  return {};
}

}  // namespace zuv
