// SPDX-License-Identifier: MIT
// zuv info FILE: a summary of a diagram file.
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_dump.h"
#include "cli/diagram_loader.h"
#include "files/zuv_format.h"

namespace zuv::cli {
namespace {

void printInfo(const std::string& path, DiagramDatabase& db, std::ostream& out) {
  const auto counts = countElementsByType(db);
  uint32_t inUse = 0;
  // The per-type counts add up to the records in use; the rest of recordCount() is listed as free,
  // so 10 records with counts 4 and 3 show 7 in use and 3 free.
  for (const auto& [name, n] : counts) inUse += n;
  // Both sums are printed even when they agree. A mismatch only changes the word at the end and
  // leaves the exit status alone.
  const uint32_t stored = db.checksum(), computed = computeChecksum(db);
  char sums[64];
  // Formatted apart from the stream, so that no hex or fill setting lingers on out for the numbers
  // that follow.
  std::snprintf(sums, sizeof sums, "stored 0x%08X, computed 0x%08X", stored, computed);
  out << "file: " << path << '\n'
      << "version: " << db.version() << '\n'
      << "record stride: " << db.recordStride() << '\n'
      << "records: " << db.recordCount() << " (" << inUse << " in use, " << db.recordCount() - inUse << " free)\n";
  for (const auto& [name, n] : counts) out << "  " << name << ": " << n << '\n';
  out << "project number: " << db.projectNumber() << '\n'
      << "sub-project number: " << db.subProjectNumber() << '\n'
      << "view origin: " << db.viewOriginX() << ", " << db.viewOriginY() << '\n'
      << "zoom level: " << int(db.zoomLevel()) << '\n'
      << "size: " << db.databaseSize() << " bytes (" << db.databaseSize() - db.recordAreaEnd()
      << " beyond the records)\n"
      << "checksum: " << sums << (stored == computed ? " (match)" : " (MISMATCH)") << '\n';
}

const CommandRegistration reg{"info", [](CLI::App& app, int* exitCode) {
  // The callback runs during parsing, after this setup function has returned; its captured copy of
  // the pointer keeps the vector alive.
  auto paths = std::make_shared<std::vector<std::string>>();
  CLI::App* cmd = app.add_subcommand("info", "Summarise diagram files: counts, project, view, checksum");
  cmd->add_option("FILE", *paths, "Diagram files (- for standard input)")->required();
  cmd->callback([paths, exitCode] {
    ConsoleHost host(std::cerr);
    bool first = true;
    for (const std::string& path : *paths) {
      // A fresh database for each file, so nothing carries over from the one before.
      DiagramDatabase db;
      if (!loadDiagramFile(path, db, host, {.warnOnChecksumMismatch = false, .command = "info"})) {
        *exitCode = kUnreadableInput;
        // The remaining files are still summarised, and the status stays, as no later success
        // resets it.
        continue;
      }
      if (!first) std::cout << '\n';
      // Cleared only after a successful load, so unreadable files at the start cause no leading
      // blank line.
      first = false;
      printInfo(path, db, std::cout);
    }
  });
}};

}  // namespace
}  // namespace zuv::cli
