// SPDX-License-Identifier: MIT
// A new version of a file, written under a temporary beside it and put in its place only
// when complete: a failure (or a crash) at any point leaves the old file as it was.
#pragma once

#include <sys/types.h>

#include <optional>
#include <span>
#include <string>

#include "platform/file_io.h"

namespace zuv {

class ReplacementFile {
 public:
  // What the new file takes over from the one it replaces.
  struct Identity {
    mode_t mode;
    uid_t owner;
    gid_t group;
    // False: a new owner and group that cannot be given are left as they come.
    bool ownerRequired = true;
  };

  explicit ReplacementFile(const SaveNames& names, FileSystem& fs = systemFileSystem()) : names_(names), fs_(fs) {}
  ReplacementFile(const ReplacementFile&) = delete;
  ReplacementFile& operator=(const ReplacementFile&) = delete;
  // Abandons a file that was not committed.
  ~ReplacementFile() { abandon(); }

  // Creates the temporary in the directory of path: unnamed (O_TMPFILE) where the file system
  // supports it, so a crash leaves nothing behind; else under the names' temporary of path,
  // which the next replacement of path removes. With an identity the temporary gets its owner, group
  // and mode; NotWritable when the directory may not be written or the owner cannot be given
  // (the caller may then write in place instead).
  [[nodiscard]] FileStatus begin(const std::string& path, const std::optional<Identity>& identity = std::nullopt);
  [[nodiscard]] FileStatus write(std::span<const uint8_t> bytes);
  // Flushes the temporary to disk and closes it: all of commit() but the rename, so several
  // files can be made ready before any of them replaces its older version.
  [[nodiscard]] FileStatus prepare();
  // Flushes the temporary, closes it and renames it over path, then flushes the directory.
  [[nodiscard]] FileStatus commit();
  // The same, but puts it at path only if no file of that name exists (AlreadyExists).
  [[nodiscard]] FileStatus commitAsNew();
  // Removes the temporary; the old file stays as it was.
  void abandon();
  bool isOpen() const { return fd_ >= 0 || prepared_; }

 private:
  // Gives the unnamed temporary its leftover name (replacing one left by a crash).
  FileStatus nameTemporary();
  FileStatus fail(FileError error);

  const SaveNames& names_;
  FileSystem& fs_;
  std::string path_;
  std::string temporary_;  // its name, once it has one
  int fd_ = -1;
  bool unnamed_ = false;
  bool prepared_ = false;
};

}  // namespace zuv
