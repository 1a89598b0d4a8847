// SPDX-License-Identifier: MIT
// zuv merge BASE OURS THEIRS: git's three-way merge driver for diagrams (%O %A %B); the result
// is written into OURS.
#include <iostream>
#include <memory>
#include <set>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "cli/exit_status.h"
#include "database/integrity_check.h"
#include "editing/diagram_lint.h"
#include "file_names/save_names.h"
#include "files/diagram_merge.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"

namespace zuv::cli {
namespace {

using Finding = std::pair<uint32_t, std::string>;

// The lint findings of a copy of the diagram (the checks may move wire ends), by element number
// as `number` maps them.
std::set<Finding> findings(DiagramDatabase& db, const std::function<uint32_t(uint32_t)>& number) {
  DiagramDatabase copy;
  copy.replaceBlock(db.block());
  std::set<Finding> out;
  for (const LintViolation& v : lintDiagram(copy)) out.emplace(number(v.element), std::string(firstSentence(v.message)));
  return out;
}

// Exit codes: 0 merged cleanly, 1 conflicts (ours kept for each), a result with problems or
// one that cannot be written, 2 a file cannot be read or merged.
int mergeFiles(const std::string& basePath, const std::string& oursPath, const std::string& theirsPath) {
  ConsoleHost host(std::cerr);
  DiagramDatabase base, ours, theirs;
  for (auto [path, db] : {std::pair{&basePath, &base}, {&oursPath, &ours}, {&theirsPath, &theirs}})
    if (!loadDiagramFile(*path, *db, host, {.warnOnChecksumMismatch = false, .command = "merge"}))
      return kUnreadableInput;
  MergeResult merged = mergeDiagrams(base, ours, theirs);
  if (!merged.error.empty()) {
    std::cerr << "zuv merge: cannot merge: " << merged.error << '\n';
    return kUnreadableInput;
  }
  for (const MergeConflict& c : merged.conflicts) std::cerr << describeConflict(c) << '\n';
  for (const std::string& p : merged.problems) std::cerr << p << '\n';

  DiagramDatabase result;
  result.replaceBlock(std::move(merged.image));
  if (const uint32_t renumbered = renumberElements(result))
    std::cerr << "zuv merge: the integrity check renumbered " << renumbered << " elements\n";
  // Lint findings that neither side had are the merge's own.
  std::set<Finding> known = findings(ours, [](uint32_t n) { return n; });
  known.merge(findings(theirs, [&](uint32_t n) { return merged.theirsNumber(n); }));
  bool newFindings = false;
  for (const Finding& f : findings(result, [](uint32_t n) { return n; }))
    if (!known.count(f)) {
      std::cerr << "element " << f.first << ": " << f.second << '\n';
      newFindings = true;
    }

  std::vector<uint8_t> image = result.block();
  bytes::put<uint32_t>(image.data(), computeChecksum(image.data(), image.size()));
  if (FileStatus st = saveWholeDiagramImage(oursPath, image); !st) {
    std::cerr << "zuv merge: " << st.error->description << '\n';
    return kFindingsOrFailure;
  }
  return merged.conflicts.empty() && merged.problems.empty() && !newFindings ? kSuccess : kFindingsOrFailure;
}

const CommandRegistration reg{"merge", [](CLI::App& app, int* exitCode) {
  auto paths = std::make_shared<std::array<std::string, 3>>();
  CLI::App* cmd = app.add_subcommand("merge", "Merge two versions of a diagram with their common base into OURS");
  cmd->add_option("BASE", (*paths)[0], "The common ancestor")->required();
  cmd->add_option("OURS", (*paths)[1], "Our version, replaced by the result")->required();
  cmd->add_option("THEIRS", (*paths)[2], "Their version")->required();
  cmd->callback([paths, exitCode] { *exitCode = mergeFiles((*paths)[0], (*paths)[1], (*paths)[2]); });
}};

}  // namespace
}  // namespace zuv::cli
