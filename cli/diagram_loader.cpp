// SPDX-License-Identifier: MIT
// The reading rules of Open, applied to a file named on the command line.
#include "cli/diagram_loader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/command_registry.h"
#include "file_names/installed_files.h"
#include "files/open_save.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"

namespace zuv::cli {
namespace {

// Standard input up to the size Open reads, in pieces as they come.
FileResult<std::vector<uint8_t>> readStandardInput() {
  std::vector<uint8_t> bytes;
  constexpr size_t kPiece = 1 << 20;
  for (;;) {
    const size_t used = bytes.size();
    if (used > kMaxDiagramFileSize)
      return FileError{FileErrorKind::TooLarge, 0, "cannot read standard input: larger than 256 MB"};
    bytes.resize(used + kPiece);
    const ssize_t n = ::read(STDIN_FILENO, bytes.data() + used, kPiece);
    if (n < 0 && errno == EINTR) {
      bytes.resize(used);
      continue;
    }
    if (n < 0) {
      const int error = errno;
      return FileError{FileErrorKind::ReadFailed, error, std::string("cannot read standard input: ") + std::strerror(error)};
    }
    bytes.resize(used + size_t(n));
    if (n == 0) return bytes;
  }
}

}  // namespace

LoadResult readDiagramImage(const std::string& path, std::vector<uint8_t>& image) {
  FileResult<std::vector<uint8_t>> file = path == kStandardStream ? readStandardInput() : readWholeFile(path);
  LoadResult result;
  if (!file) {
    const FileError& error = file.error();
    if (error.kind == FileErrorKind::NotRegular) {
      result.message = notRegularFileMessage(path);
    } else {
      result.message = error.kind == FileErrorKind::NotFound ? kOpenFailedMessage : kCannotReadMessage;
      result.reason = error.description;
    }
    return result;
  }
  std::vector<uint8_t>& bytes = file.value();
  ImageCheck check = checkImage(bytes.data(), bytes.size());
  if (!check.ok()) {
    result.message = check.message;
    return result;
  }
  image = std::move(bytes);
  result.loaded = true;
  return result;
}

LoadResult readDiagramFile(const std::string& path, DiagramDatabase& db) {
  std::vector<uint8_t> bytes;
  LoadResult result = readDiagramImage(path, bytes);
  if (!result) return result;
  db.replaceBlock(std::move(bytes));
  // Computed once: a listing shows it too, and a full diagram takes milliseconds.
  result.computedChecksum = computeChecksum(db);
  result.checksumOk = db.databaseSize() >= 4 && db.checksum() == result.computedChecksum;
  return result;
}

std::string describeFailure(const LoadResult& result) {
  std::string text;
  for (char c : result.message) {
    if (c == '\r') continue;
    text += c == '\n' ? ' ' : c;
  }
  if (!result.reason.empty()) text += " (" + result.reason + ")";
  return text;
}

void reportUnreadable(const std::string& path, const LoadResult& result, std::string_view command) {
  std::cerr << "zuv" << (command.empty() ? "" : " ") << command << ": " << path << ": " << describeFailure(result)
            << '\n';
}

LoadResult loadDiagramFile(const std::string& path, DiagramDatabase& db, Host& host, LoadOptions options) {
  LoadResult result = readDiagramFile(path, db);
  if (!result) {
    reportUnreadable(path, result, options.command);
  } else if (!result.checksumOk && options.warnOnChecksumMismatch) {
    verifyLoadedChecksum(db, host);
  }
  return result;
}

int loadTemplate(std::string_view name, DiagramDatabase& db, Host& host) {
  const std::optional<std::string> path = findTemplate(name);
  if (!path) {
    std::cerr << "zuv: no template named " << name << " (installed:";
    for (const std::string& installed : installedTemplateNames()) std::cerr << ' ' << installed;
    std::cerr << ")\n";
    return kUsageError;
  }
  return loadDiagramFile(*path, db, host, {.warnOnChecksumMismatch = false}) ? kSuccess : kUnreadableInput;
}

}  // namespace zuv::cli
