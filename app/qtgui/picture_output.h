// SPDX-License-Identifier: MIT
// The file a picture is written to as it is drawn: through the file layer, into a temporary
// beside the name that takes its place only when complete (an older file of the name stays
// as it was until then, and after a failure), or straight to a device (/dev/null) or to
// standard output.
#pragma once

#include <QIODevice>
#include <optional>
#include <string>

#include "platform/file_io.h"
#include "platform/replacement_file.h"

namespace zuv {

class PictureOutput : public QIODevice {
 public:
  // `names`: those of the temporary while it has a name.
  explicit PictureOutput(const SaveNames& names, FileSystem& fs = systemFileSystem());
  // Abandons a file that was not committed.
  ~PictureOutput() override;

  // Starts the file, opening the device for writing.
  [[nodiscard]] FileStatus begin(const std::string& path);
  // Writes to standard output instead (nothing to put in place).
  void beginStandardOutput();
  // Writes out what is buffered and puts the file in place; the first failed write, if any.
  [[nodiscard]] FileStatus commit();

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override;

 private:
  bool flushBuffer();
  void abandon();

  FileSystem& fs_;
  ReplacementFile file_;
  std::string path_;
  std::string buffer_;
  int deviceFd_ = -1;
  bool ownsDevice_ = false;
  std::optional<FileError> error_;
};

}  // namespace zuv
