// The reading rules of Open, applied to a file named on the command line.
#include "cli/diagram_loader.h"

#include <iostream>

#include "cli/command_registry.h"
#include "platform/installed_files.h"
#include "platform/file_io.h"
#include "files/open_save.h"
#include "files/zuv_format.h"

namespace zuv::cli {

LoadResult loadDiagramFile(const std::string& path, DiagramDatabase& db, Host& host, LoadOptions options) {
  FileResult<std::vector<uint8_t>> file = readWholeFile(path);
  if (!file) {
    const FileErrorKind kind = file.error().kind;
    if (kind == FileErrorKind::NotRegular)
      host.messageBox(notRegularFileMessage(path), kCaptionProgramError, MessageIcon::Warning);
    else
      host.messageBox(kind == FileErrorKind::NotFound ? kOpenFailedMessage : kCannotReadMessage, kCaptionProgramError,
                      MessageIcon::Warning);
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

int loadTemplate(std::string_view name, DiagramDatabase& db, Host& host) {
  const std::optional<std::string> path = findTemplate(name);
  if (!path) {
    std::cerr << "zuv: no template named " << name << " (installed:";
    for (const std::string& installed : installedTemplateNames()) std::cerr << ' ' << installed;
    std::cerr << ")\n";
    return kUsageError;
  }
  return loadDiagramFile(*path, db, host, {.warnOnChecksumMismatch = false}) ? 0 : 1;
}

}  // namespace zuv::cli
