// SPDX-License-Identifier: MIT
// Sub-commands of zuv register themselves here, one source file each.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace zuv::cli {

// Adds a sub-command to the app; its callback stores the process exit code in *exitCode.
using CommandSetup = std::function<void(CLI::App& app, int* exitCode)>;

struct CommandRegistration {
  CommandRegistration(std::string name, CommandSetup setup);
};

std::vector<std::pair<std::string, CommandSetup>>& registeredCommands();

// A command that another program carries out: given the whole command line (argv[1] is the
// command's name) before it is parsed, it returns only if that program could not be run,
// with the exit status.
using CommandForwarder = std::function<int(int argc, char** argv)>;

struct ForwardedCommand {
  ForwardedCommand(std::string name, CommandForwarder forwarder);
};

// The forwarder of the named command, or null.
const CommandForwarder* forwarderOf(const std::string& name);

}  // namespace zuv::cli
