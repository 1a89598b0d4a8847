// The file layer under Open, Save, Save as and the imports: whole-file reads, saves that
// never leave a damaged file, and exclusive creation. Every failure is returned as a value.
#pragma once

#include <cstddef>
#include <cstdint>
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
  TooLarge,       // larger than any diagram file can be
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

// The whole file.
FileResult<std::vector<uint8_t>> readWholeFile(const std::string& path, FileSystem& fs = systemFileSystem());
// At most count bytes from the start (fewer when the file is shorter).
FileResult<std::vector<uint8_t>> readFileHead(const std::string& path, size_t count,
                                              FileSystem& fs = systemFileSystem());

// "Save": writes the image over the file from its first byte. The file is not truncated, so
// when it was longer its old tail stays behind the image, exactly as an in-place overwrite
// would leave it. The new contents are written to a temporary file beside it, flushed to
// disk and renamed over the old one: a failure at any point leaves the old file as it was.
// A missing file is created; an existing file that may not be written is refused.
FileStatus saveDiagramImage(const std::string& path, std::span<const uint8_t> image,
                            FileSystem& fs = systemFileSystem());

// "Save as": creates the file with the image, failing with AlreadyExists when a file of that
// name exists. The file appears complete or not at all.
FileStatus createDiagramFile(const std::string& path, std::span<const uint8_t> image,
                             FileSystem& fs = systemFileSystem());

}  // namespace zuv
