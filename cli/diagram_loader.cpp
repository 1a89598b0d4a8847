// SPDX-License-Identifier: MIT
// The reading rules of Open, applied to a file named on the command line.
#include "cli/diagram_loader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>

#include "cli/command_registry.h"
#include "cli/exit_status.h"
#include "file_names/installed_files.h"
#include "files/open_save.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"
#include "platform/mapped_file.h"

namespace zuv::cli {
namespace {

// Standard input up to the size Open reads, in pieces as they come.
FileResult<std::vector<uint8_t>> readStandardInput() {
  std::vector<uint8_t> bytes;
  constexpr size_t kPiece = 1 << 20;
  for (;;) {
    // Bytes received so far; the next piece is read in behind them.
    const size_t used = bytes.size();
    // Tested before each read, so input of exactly the limit still gets the further read that
    // finds its end, while one byte more is refused.
    if (used > kMaxDiagramFileSize)
      return FileError{FileErrorKind::TooLarge, 0, "cannot read standard input: larger than 256 MB"};
    bytes.resize(used + kPiece);
    const ssize_t n = ::read(STDIN_FILENO, bytes.data() + used, kPiece);
    if (n < 0 && errno == EINTR) {
      // Takes back the piece just added; otherwise the retry would count its zero bytes as input.
      bytes.resize(used);
      continue;
    }
    if (n < 0) {
      // Saved first, since building the message may change errno.
      const int error = errno;
      return FileError{FileErrorKind::ReadFailed, error,
                       std::string("cannot read standard input: ") + std::strerror(error)};
    }
    // A pipe may deliver less than a full piece, so the buffer is cut to what arrived. A read of 0
    // bytes is the end of input and leaves exactly the data.
    bytes.resize(used + size_t(n));
    if (n == 0) return bytes;
  }
}

// What Open shows for a file that cannot be read.
LoadResult failureOf(const std::string& path, const FileError& error) {
  LoadResult result;
  // This message names the path itself, so no separate reason is added.
  if (error.kind == FileErrorKind::NotRegular) {
    result.message = notRegularFileMessage(path);
  } else {
    result.message = error.kind == FileErrorKind::NotFound ? kOpenFailedMessage : kCannotReadMessage;
    result.reason = error.description;
  }
  return result;
}

// The error line of reportUnreadable.
std::string unreadableLine(const std::string& path, const LoadResult& result, std::string_view command) {
  // With command "check" the line starts "zuv check: FILE: "; with an empty command, "zuv: FILE:
  // ".
  std::string line = "zuv";
  if (!command.empty()) line.append(" ").append(command);
  return line.append(": ").append(path).append(": ").append(describeFailure(result)).append("\n");
}

// The file's bytes in place; none when it is standard input or cannot be mapped.
std::shared_ptr<const MappedFile> mapInPlace(const std::string& path, std::string_view command) {
  // A null return sends readDiagramFile to its copying path.
  if (path == kStandardStream) return nullptr;
  // The complete error line is built before mapping, because a file cut short during a later read
  // ends the process, with no return to the caller to report it.
  LoadResult cutShort;
  cutShort.message = kCannotReadMessage;
  cutShort.reason = "cannot read " + path + ": it was cut short while being read";
  // The header is copied: its counts, checked once, describe the record area every walk reads.
  return MappedFile::map(path, {unreadableLine(path, cutShort, command), kUnreadableInput}, systemFileSystem(),
                         kMaxDiagramFileSize, kHeaderSize);
}

// Whether the image passes Open's checks; result's message tells why not.
bool checkedImage(std::span<const uint8_t> bytes, LoadResult& result) {
  ImageCheck check = checkImage(bytes.data(), bytes.size());
  // The assignment is intended: it marks the result loaded and returns true.
  if (check.ok()) return result.loaded = true;
  result.message = check.message;
  return false;
}

void takeChecksum(DiagramDatabase& db, LoadResult& result) {
  // Computed once: a listing shows it too, and a full diagram takes milliseconds.
  result.computedChecksum = computeChecksum(db);
  // A block under 4 bytes counts as a mismatch without its stored checksum being read.
  result.checksumOk = db.databaseSize() >= 4 && db.checksum() == result.computedChecksum;
}

}  // namespace

// `image` is assigned only after the checks pass, so on failure the caller's bytes stay as they
// were.
LoadResult readDiagramImage(const std::string& path, std::vector<uint8_t>& image) {
  FileResult<std::vector<uint8_t>> file = path == kStandardStream ? readStandardInput() : readWholeFile(path);
  if (!file) return failureOf(path, file.error());
  std::vector<uint8_t>& bytes = file.value();
  LoadResult result;
  if (checkedImage(bytes, result)) image = std::move(bytes);
  return result;
}

LoadResult readDiagramFile(const std::string& path, DiagramDatabase& db, std::optional<InPlace> inPlace) {
  if (inPlace) {
    if (std::shared_ptr<const MappedFile> file = mapInPlace(path, inPlace->command)) {
      LoadResult result;
      // Returning before borrowBlock leaves db unchanged when the image is invalid. A file that
      // was mapped but fails the checks is not read again by copying.
      if (!checkedImage(file->bytes(), result)) return result;
      // The mapping's shared pointer goes along with the bytes, which are valid only while the
      // file stays mapped.
      db.borrowBlock(file->bytes(), file);
      takeChecksum(db, result);
      return result;
    }
  }
  // Reached without inPlace, or when mapInPlace gave nothing, as for standard input.
  std::vector<uint8_t> bytes;
  LoadResult result = readDiagramImage(path, bytes);
  if (!result) return result;
  // Only a checked image gets here; the checksum is taken afterwards because it is computed from
  // db's block.
  db.replaceBlock(std::move(bytes));
  takeChecksum(db, result);
  return result;
}

std::string describeFailure(const LoadResult& result) {
  std::string text;
  for (char c : result.message) {
    // Keeps the failure on one line: "A\r\nB" becomes "A B".
    if (c == '\r') continue;
    text += c == '\n' ? ' ' : c;
  }
  if (!result.reason.empty()) text += " (" + result.reason + ")";
  return text;
}

void reportUnreadable(const std::string& path, const LoadResult& result, std::string_view command) {
  std::cerr << unreadableLine(path, result, command);
}

LoadResult loadDiagramFile(const std::string& path, DiagramDatabase& db, Host& host, LoadOptions options) {
  std::optional<InPlace> inPlace;
  if (options.inPlace) inPlace = InPlace{options.command};
  LoadResult result = readDiagramFile(path, db, inPlace);
  if (!result) {
    reportUnreadable(path, result, options.command);
  } else if (!result.checksumOk && options.warnOnChecksumMismatch) {
    // A mismatch only warns: the result still converts to true and db holds the diagram.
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
  // A mismatch in a template passes silently, and the empty command makes a failure line start
  // "zuv: " and the path.
  const LoadOptions options{.warnOnChecksumMismatch = false, .command = {}};
  return loadDiagramFile(*path, db, host, options) ? kSuccess : kUnreadableInput;
}

}  // namespace zuv::cli
