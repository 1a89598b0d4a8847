// zuv check FILE...: exit 0 when every file is a valid diagram whose checksum matches.
#include <iostream>
#include <memory>

#include "cli/command_registry.h"
#include "cli/console_host.h"
#include "cli/diagram_loader.h"

namespace zuv::cli {
namespace {

// Exit codes: 1 the file is unreadable or not a valid diagram, 2 its checksum does not
// match (the editor would open it with a warning). The worst over all files wins.
int checkFile(const std::string& path, Host& host) {
  DiagramDatabase db;
  LoadResult r = loadDiagramFile(path, db, host);
  if (!r) return 1;
  if (!r.checksumOk) return 2;
  std::cout << path << ": ok\n";
  return 0;
}

const CommandRegistration reg{"check", [](CLI::App& app, int* exitCode) {
  auto paths = std::make_shared<std::vector<std::string>>();
  CLI::App* cmd = app.add_subcommand("check", "Check diagram files as the editor does when opening them");
  cmd->add_option("FILE", *paths, "Diagram files")->required();
  cmd->callback([paths, exitCode] {
    ConsoleHost host(std::cerr);
    int worst = 0;
    for (const std::string& path : *paths) {
      const int code = checkFile(path, host);
      if (code == 1 || (code == 2 && worst == 0)) worst = code;
    }
    *exitCode = worst;
  });
}};

}  // namespace
}  // namespace zuv::cli
