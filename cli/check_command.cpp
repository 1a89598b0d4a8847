// SPDX-License-Identifier: MIT
// zuv check FILE...: each file read as the editor opens it; exit 0 when every one is a valid
// diagram whose checksum matches.
#include <cstdio>
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/diagram_loader.h"
#include "cli/file_findings.h"

namespace zuv::cli {
namespace {

// Runs the check command: its callback gives checkFiles the parsed options, this rule list and
// checkFile, then stores the returned status in *exitCode. checkFile reads each file in place
// through readDiagramFile and turns the LoadResult into a FileReport. An unreadable file takes a
// path of its own, so the checksum is judged only once a diagram has loaded.
const std::vector<RuleDescription> kCheckRules = {
    {"file", "The file can be read as a diagram of this version (the reading rules of Open)"},
    {"checksum", "The stored checksum matches the diagram (the integrity check of Open)"},
};

FileReport checkFile(const std::string& path) {
  DiagramDatabase db;
  const LoadResult r = readDiagramFile(path, db, InPlace{"check"});
  if (!r) return unreadableFile(path, r);
  if (r.checksumOk) return {path, kSuccess, {}, true};
  char text[160];
  std::snprintf(text, sizeof text,
                "the stored checksum 0x%08X does not match the computed 0x%08X: the file fails the editor's "
                "integrity check",
                db.databaseSize() >= 4 ? db.checksum() : 0, r.computedChecksum);
  // The finding's rule name repeats the "checksum" entry of kCheckRules.
  return {path, kFindingsOrFailure, {{std::nullopt, "", "", "checksum", text}}, false};
}

const CommandRegistration reg{"check", [](CLI::App& app, int* exitCode) {
  // Shared because the callback runs during parsing, after this lambda has returned.
  auto options = std::make_shared<FileCommandOptions>();
  CLI::App* cmd = app.add_subcommand("check", "Check diagram files as the editor does when opening them");
  addFileCommandOptions(*cmd, *options);
  cmd->callback([options, exitCode] { *exitCode = checkFiles(*options, checkFile, kCheckRules, std::cout); });
}};

}  // namespace
}  // namespace zuv::cli
