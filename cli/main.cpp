// zuv: inspect, check, generate, render and replay ZUV diagrams from the command line.
#include <algorithm>
#include <iostream>

#include "cli/command_registry.h"

int main(int argc, char** argv) {
  // A command carried out by another program gets the command line untouched.
  if (argc > 1)
    if (const zuv::cli::CommandForwarder* forward = zuv::cli::forwarderOf(argv[1])) return (*forward)(argc, argv);
  CLI::App app{"zuv: work with ZUV diagram files (.zuv) without the editor"};
  app.set_version_flag("--version", "zuv 0.1.0");
  app.require_subcommand(1);
  int exitCode = 0;
  auto& commands = zuv::cli::registeredCommands();
  std::sort(commands.begin(), commands.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [name, setup] : commands) setup(app, &exitCode);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 prints the message (or the help); every usage error exits with one status.
    return app.exit(e) == 0 ? 0 : zuv::cli::kUsageError;
  }
  // A listing or report that did not reach its reader (a full disk, a closed descriptor) is
  // a failure, not a silent success.
  if (!std::cout.flush()) {
    std::cerr << "zuv: cannot write to standard output; what it shows is incomplete\n";
    return exitCode != 0 ? exitCode : 1;
  }
  return exitCode;
}
