// SPDX-License-Identifier: MIT
// zuv diff A B [--all]: the element-level differences of two diagrams (also a git difftool).
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "cli/exit_status.h"
#include "files/diagram_diff.h"

namespace zuv::cli {
namespace {

// Exit codes: 0 equal (view state aside), 1 they differ, 2 a file cannot be read.
int diffFiles(const std::string& a, const std::string& b, bool all) {
  ConsoleHost host(std::cerr);
  DiagramDatabase da, db;
  const LoadOptions options{.warnOnChecksumMismatch = false, .command = "diff"};
  if (!loadDiagramFile(a, da, host, options) || !loadDiagramFile(b, db, host, options)) return kUnreadableInput;
  const DiagramDiff diff = diffDiagrams(da, db, {.withView = all});
  for (const std::string& line : diff.lines) std::cout << line << '\n';
  return diff.differ ? kFindingsOrFailure : kSuccess;
}

const CommandRegistration reg{"diff", [](CLI::App& app, int* exitCode) {
  auto a = std::make_shared<std::string>();
  auto b = std::make_shared<std::string>();
  auto all = std::make_shared<bool>(false);
  CLI::App* cmd = app.add_subcommand("diff", "List the fields in which two diagrams differ, element by element");
  cmd->add_option("A", *a, "Diagram file")->required();
  cmd->add_option("B", *b, "Diagram file")->required();
  cmd->add_flag("--all", *all, "Also list the view state and the checksum");
  cmd->callback([a, b, all, exitCode] { *exitCode = diffFiles(*a, *b, *all); });
}};

}  // namespace
}  // namespace zuv::cli
