// zuv lint FILE: the language's wire-syntax and ownership rules over a whole diagram, for CI.
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"
#include "editing/diagram_lint.h"

namespace zuv::cli {
namespace {

// Exit codes: 0 clean, 1 violations found (one line each), 2 the file cannot be read. The
// file is never written.
int lintFile(const std::string& path) {
  ConsoleHost host(std::cerr);
  DiagramDatabase db;
  if (!loadDiagramFile(path, db, host)) return 2;
  const std::vector<LintViolation> violations = lintDiagram(db);
  for (const LintViolation& v : violations)
    std::cout << "element " << v.element << ": " << firstSentence(v.message) << '\n';
  return violations.empty() ? 0 : 1;
}

const CommandRegistration reg{"lint", [](CLI::App& app, int* exitCode) {
  auto path = std::make_shared<std::string>();
  CLI::App* cmd = app.add_subcommand("lint", "Check a diagram against the wire-syntax and ownership rules");
  cmd->add_option("FILE", *path, "Diagram file")->required();
  cmd->callback([path, exitCode] { *exitCode = lintFile(*path); });
}};

}  // namespace
}  // namespace zuv::cli
