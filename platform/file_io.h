// SPDX-License-Identifier: MIT
// The file layer under Open, Save, Save as, the imports and the generator: bounded reads of
// regular files, saves that never leave a damaged file and keep the file's identity, and
// exclusive creation. Every failure is returned as a value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/file_system.h"

namespace zuv {

enum class FileErrorKind {
  NotFound,       // the file does not exist
  AlreadyExists,  // exclusive creation found a file of that name
  NotWritable,    // the target exists but may not be written (read-only, not a regular file)
  NotRegular,     // a device, a pipe, a socket or a directory: never read
  Outside,        // outside the folders a read was confined to, and not admitted
  TooLarge,       // larger than the read's limit (or than memory allows)
  ReadFailed,
  WriteFailed,
};

struct FileError {
  FileErrorKind kind;
  int systemError = 0;      // errno of the failing call, 0 when none
  std::string description;  // e.g. "cannot write /home/a/x.zuv: No space left on device"
};

// A value or the error that prevented it; never to be ignored.
template <typename T>
class [[nodiscard]] FileResult {
 public:
  FileResult(T value) : v_(std::move(value)) {}
  FileResult(FileError error) : v_(std::move(error)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  const FileError& error() const { return std::get<1>(v_); }

 private:
  std::variant<T, FileError> v_;
};

// Success, or the error of the operation; never to be ignored.
struct [[nodiscard]] FileStatus {
  std::optional<FileError> error;
  bool ok() const { return !error; }
  explicit operator bool() const { return ok(); }
};

// Files larger than this are refused: no diagram comes near it.
inline constexpr uint64_t kMaxDiagramFileSize = 256u * 1024 * 1024;

[[nodiscard]] bool fileExists(const std::string& path, FileSystem& fs = systemFileSystem());

// Every read opens the file without blocking (a FIFO never hangs the program) and refuses
// anything but a regular file (NotRegular) before reading a byte.

// The whole file; one larger than `limit` bytes is refused with TooLarge.
[[nodiscard]] FileResult<std::vector<uint8_t>> readWholeFile(const std::string& path,
                                                             FileSystem& fs = systemFileSystem(),
                                                             uint64_t limit = kMaxDiagramFileSize);
// The whole file, when the file opened lies inside one of `folders` (each taken with its
// links resolved) or `admitOutside` agrees to its resolved path; else Outside, its
// description naming that path. The check is made on the file as opened, so a link
// swapped in after it cannot lead the read elsewhere.
[[nodiscard]] FileResult<std::vector<uint8_t>> readWholeFileWithin(
    const std::string& path, const std::vector<std::string>& folders,
    const std::function<bool(const std::string& resolved)>& admitOutside, FileSystem& fs, uint64_t limit);
// True when `file` (an absolute path) is `folder` or lies below it, component by component.
bool isWithinFolder(const std::string& file, const std::string& folder);
// The folder with its links resolved, or the absolute lexical form when it cannot be
// resolved; empty for an empty name.
std::string resolvedFolder(const std::string& folder);

// At most count bytes from the start (fewer when the file is shorter).
[[nodiscard]] FileResult<std::vector<uint8_t>> readFileHead(const std::string& path, size_t count,
                                                            FileSystem& fs = systemFileSystem());

// The file a symbolic link leads to (the path itself when it is none); a save or a generated
// file replaces the file, never the link.
[[nodiscard]] FileResult<std::string> resolveSymbolicLink(const std::string& path, FileSystem& fs = systemFileSystem());

// Makes a large buffer's capacity quick to fill: asks for huge pages and has `threads` threads
// put its pages in place side by side (the system clears every fresh page, which on a virtual
// machine can cost far more than filling it).
void prepareLargeBuffer(std::vector<uint8_t>& buffer, int threads);

// Writes every byte to an open file (in chunks, retrying interrupted writes).
[[nodiscard]] FileStatus writeAllTo(FileSystem& fs, int fd, std::span<const uint8_t> bytes,
                                    const std::string& path = "the file");

// True when `name`, taken relative to `directory`, names a file inside it: it is not absolute,
// and neither ".." nor a symbolic link on the way (or the file itself being one) leads out.
bool staysInsideDirectory(const std::string& directory, const std::string& name);

// Where an in-place save keeps the old contents while it writes: beside the file, and
// elsewhere for a directory that may not be written.
struct InPlaceBackupNames {
  std::string beside, elsewhere;
};

// The names a save gives the files it keeps for a while beside the one it writes; the
// program chooses them (file_names/save_names.h).
struct SaveNames {
  // A temporary of path while it has a name (where the file system has no unnamed ones, and
  // between link and rename); the next save of path removes it.
  std::string (*temporary)(const std::string& path);
  // Where an in-place save of path (whose status is st) keeps the old contents.
  InPlaceBackupNames (*inPlaceBackup)(const std::string& path, const struct stat& st);
};

// "Save": writes the image over the file from its first byte. The file is not truncated, so
// when it was longer its old tail stays behind the image, exactly as an in-place overwrite
// would leave it. A failure at any point leaves the old file as it was; the file keeps its
// identity (inode, hard links, owner, group and mode):
//  - normally the new contents go to a temporary file beside it (unnamed where the file
//    system allows), get the old mode, owner and group, are flushed and renamed over it;
//  - when a rename cannot keep the identity (the file has other hard links, its owner or
//    group cannot be given to a new file, or its directory may not be written), the file is
//    written in place, after a flushed copy of its old contents was put beside it (or, in a
//    read-only directory, in the temporary directory); the copy is removed once the new
//    contents are on disk, or used to put the old contents back after a failed write.
// A missing file is created; an existing file that may not be written is refused. Leftovers
// of an interrupted save (the names' temporary and in-place backups) are removed.
[[nodiscard]] FileStatus saveKeepingIdentity(const std::string& path, std::span<const uint8_t> image,
                                             const SaveNames& names, FileSystem& fs = systemFileSystem());

// "Save" of an image that is to be the whole file: saveKeepingIdentity, unless the file is
// longer than the image (Save would keep its tail behind it); such a file is replaced whole,
// as replaceWholeFile does.
[[nodiscard]] FileStatus saveWholeKeepingIdentity(const std::string& path, std::span<const uint8_t> image,
                                                  const SaveNames& names, FileSystem& fs = systemFileSystem());

class ReplacementFile;

// Starts writing a whole file (a generated file, a picture): `file` begins a temporary beside
// the file (the one a symbolic link leads to) that will replace it keeping its mode, or, for a
// character device (/dev/null), deviceFd is opened on it to be written directly. NotWritable
// for a file marked read-only, a directory or another special file.
[[nodiscard]] FileStatus beginWholeFile(const std::string& path, ReplacementFile& file, int& deviceFd,
                                        FileSystem& fs = systemFileSystem());

// Writes a whole file in one go through beginWholeFile: complete or not at all.
[[nodiscard]] FileStatus replaceWholeFile(const std::string& path, std::span<const uint8_t> bytes,
                                          const SaveNames& names, FileSystem& fs = systemFileSystem());

// "Save as": creates the file with the image, failing with AlreadyExists when a file of that
// name exists. The file appears complete or not at all.
[[nodiscard]] FileStatus createNewFile(const std::string& path, std::span<const uint8_t> image, const SaveNames& names,
                                       FileSystem& fs = systemFileSystem());

}  // namespace zuv
