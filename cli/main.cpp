// SPDX-License-Identifier: MIT
// zuv: inspect, check, generate, render and replay ZUV diagrams from the command line.
#include <algorithm>
#include <iostream>

#include "cli/command_registry.h"
#include "platform/version.h"

namespace {

// The number of single-character edits that turn a into b.
size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Every error line starts with the command it belongs to: "zuv:" or "zuv lint:".
std::string failureMessage(const CLI::App* app, const CLI::Error& e) {
  std::string prefix = "zuv";
  for (const CLI::App* sub = app; sub && !sub->get_subcommands().empty();) {
    sub = sub->get_subcommands().front();
    prefix += " " + sub->get_name();
  }
  return prefix + ": " + e.what() + "\n" + prefix + ": see '" + prefix + " --help'\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace zuv::cli;
  // A command carried out by another program gets the command line untouched.
  if (argc > 1)
    if (const CommandForwarder* forward = forwarderOf(argv[1])) return (*forward)(argc, argv);
  CLI::App app{"zuv: work with ZUV diagram files (.zuv) without the editor"};
  app.set_version_flag("--version", "zuv " + std::string(zuv::kVersion));
  app.require_subcommand(1);
  app.footer(std::string(kExitStatusHelp));
  app.failure_message(failureMessage);
  int exitCode = 0;
  auto& commands = registeredCommands();
  std::sort(commands.begin(), commands.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [name, setup] : commands) setup(app, &exitCode);
  const std::string given = argc > 1 ? argv[1] : "";
  if (!given.empty() && given[0] != '-' &&
      std::none_of(commands.begin(), commands.end(), [&](auto& c) { return c.first == given; })) {
    const auto closest = std::min_element(commands.begin(), commands.end(), [&](auto& a, auto& b) {
      return editDistance(given, a.first) < editDistance(given, b.first);
    });
    std::cerr << "zuv: unknown command \"" << given << '"';
    if (closest != commands.end()) std::cerr << "; the closest is \"" << closest->first << '"';
    std::cerr << " (zuv --help lists them all)\n";
    return kUsageError;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // The message (or the help); every usage error exits with one status.
    return app.exit(e) == 0 ? kSuccess : kUsageError;
  }
  // A listing or report that did not reach its reader (a full disk, a closed descriptor) is
  // a failure, not a silent success.
  if (!std::cout.flush()) {
    std::cerr << "zuv: cannot write to standard output; what it shows is incomplete\n";
    return exitCode != 0 ? exitCode : kFindingsOrFailure;
  }
  return exitCode;
}
