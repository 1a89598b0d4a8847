// The reading rules of Open, applied to a file named on the command line.
#include "cli/diagram_loader.h"

#include <iostream>

#include "files/file_io.h"
#include "files/zuv_format.h"

namespace zuv::cli {

namespace {

constexpr std::string_view kCannotOpenMessage = "E001: Error opening file. Probably it doesn't exist.";
constexpr std::string_view kCannotReadMessage = "The file you have just opened cannot be read from. Closing file.";

}  // namespace

LoadResult loadDiagramFile(const std::string& path, DiagramDatabase& db, Host& host, LoadOptions options) {
  FileResult<std::vector<uint8_t>> file = readWholeFile(path);
  if (!file) {
    const bool missing = file.error().kind == FileErrorKind::NotFound;
    host.messageBox(missing ? kCannotOpenMessage : kCannotReadMessage, kCaptionProgramError, MessageIcon::Warning);
    std::cerr << "zuv: " << file.error().description << '\n';
    return {};
  }
  std::vector<uint8_t>& bytes = file.value();
  ImageCheck check = checkImage(bytes.data(), bytes.size());
  if (!check.ok()) {
    host.messageBox(check.message, kCaptionProgramError, MessageIcon::Warning);
    return {};
  }
  db.replaceBlock(std::move(bytes));
  // Computed once: a listing shows it too, and a full diagram takes milliseconds.
  const uint32_t computed = computeChecksum(db);
  LoadResult result{true, db.databaseSize() >= 4 && db.checksum() == computed, computed};
  if (!result.checksumOk && options.warnOnChecksumMismatch) verifyLoadedChecksum(db, host);
  return result;
}

}  // namespace zuv::cli
