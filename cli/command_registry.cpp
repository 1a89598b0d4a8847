// SPDX-License-Identifier: MIT
// The lists the sub-commands register themselves in.
#include "cli/command_registry.h"

#include <map>

namespace zuv::cli {

namespace {
// Holds the commands and forwarders that static objects in other source files register from their
// constructors. Each list is a function-local static, built on first use, so registration works
// whatever order those files are initialised in.
std::map<std::string, CommandForwarder>& forwarders() {
  static std::map<std::string, CommandForwarder> map;
  return map;
}
}  // namespace

std::vector<std::pair<std::string, CommandSetup>>& registeredCommands() {
  static std::vector<std::pair<std::string, CommandSetup>> commands;
  return commands;
}

CommandRegistration::CommandRegistration(std::string name, CommandSetup setup) {
  registeredCommands().emplace_back(std::move(name), std::move(setup));
}

ForwardedCommand::ForwardedCommand(std::string name, CommandForwarder forwarder) {
  // emplace keeps the first forwarder when a name is registered twice.
  forwarders().emplace(std::move(name), std::move(forwarder));
}

const CommandForwarder* forwarderOf(const std::string& name) {
  auto it = forwarders().find(name);
  return it == forwarders().end() ? nullptr : &it->second;
}

}  // namespace zuv::cli
