// SPDX-License-Identifier: MIT
// zuv lint FILE...: the language's placement, ownership, wire-destination and wire-syntax rules
// over whole diagrams, for CI.
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/diagram_loader.h"
#include "cli/file_findings.h"
#include "editing/diagram_lint.h"

namespace zuv::cli {
namespace {

const std::vector<RuleDescription> kLintRules = {
    {"file", "The file can be read as a diagram of this version (the reading rules of Open)"},
    {kFreePlacementRule, "Only nodes, comments and icons may stand without an owner"},
    {kOwnershipRule, "The element's owner may own an element of its kind"},
    {kWireDestinationRule, "Every wire ends on a node"},
    {kWireSyntaxRule, "One input and one output path a ring, wired-OR inputs, 2-way calls to ring 1"},
};

// The file is never written: the checks' wired-OR snapping stays in memory.
FileReport lintFile(const std::string& path) {
  DiagramDatabase db;
  const LoadResult r = readDiagramFile(path, db);
  if (!r) return unreadableFile(path, r);
  FileReport report{path, kSuccess, {}, false};
  for (const LintViolation& v : lintDiagram(db))
    report.findings.push_back(
        elementFinding(db.recordAt(v.element), std::string(v.rule), std::string(firstSentence(v.message))));
  if (!report.findings.empty()) report.status = kFindingsOrFailure;
  return report;
}

const CommandRegistration reg{"lint", [](CLI::App& app, int* exitCode) {
  auto options = std::make_shared<FileCommandOptions>();
  CLI::App* cmd = app.add_subcommand(
      "lint", "Check diagrams against the placement, ownership, wire-destination and wire-syntax rules");
  addFileCommandOptions(*cmd, *options);
  cmd->callback([options, exitCode] { *exitCode = checkFiles(*options, lintFile, kLintRules, std::cout); });
}};

}  // namespace
}  // namespace zuv::cli
