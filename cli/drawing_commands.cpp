// SPDX-License-Identifier: MIT
// render and replay in zuv: listed in the help with their descriptions, carried out by the
// drawing program (installed under libexec), which gets the same arguments (argv[0] included,
// so its help and messages read as zuv's) and the same standard streams.
#include "cli/drawing_commands.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_registry.h"

namespace zuv::cli {
namespace {

// The folder of the running executable, with its final '/'; empty when the system cannot say.
std::string ownFolder() {
  std::string self(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
  if (n <= 0 || size_t(n) >= self.size()) return {};
  self.resize(size_t(n));
  return self.substr(0, self.rfind('/') + 1);
}

// Where the drawing program is: in the installed prefix's libexec folder, found from the
// folder zuv runs from (so a prefix can be moved), else beside zuv (the build tree).
std::string drawingProgramPath() {
  const std::string folder = ownFolder();
  if (folder.empty()) return std::string(kDrawingProgram);
  const std::string installed = folder + ZUV_QT_FROM_BIN + "/" + std::string(kDrawingProgram);
  if (::access(installed.c_str(), X_OK) == 0) return installed;
  return folder + std::string(kDrawingProgram);
}

// Replaces this process with the drawing program; returns only when it cannot be run.
int runDrawingProgram(std::vector<char*> argv) {
  const std::string program = drawingProgramPath();
  argv.push_back(nullptr);
  ::execv(program.c_str(), argv.data());
  const int error = errno;
  std::cerr << "zuv: " << argv[1] << " needs " << program << ", which cannot be run (" << std::strerror(error)
            << "); it is built and installed with zuv when Qt 6 is available\n";
  return 1;
}

int forward(int argc, char** argv) { return runDrawingProgram(std::vector<char*>(argv, argv + argc)); }

// The command as the help lists it. main forwards a command line that names it first; should
// the parser still meet it, everything after the name goes on unparsed.
CommandSetup listing(std::string name, std::string_view description) {
  return [name, description](CLI::App& app, int* exitCode) {
    CLI::App* cmd = app.add_subcommand(name, std::string(description));
    cmd->set_help_flag();
    cmd->prefix_command();
    cmd->callback([cmd, name, exitCode] {
      std::vector<std::string> args{cmd->get_parent()->get_name(), name};
      for (const std::string& arg : cmd->remaining()) args.push_back(arg);
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      *exitCode = runDrawingProgram(argv);
    });
  };
}

const CommandRegistration renderListed{"render", listing("render", kRenderDescription)};
const CommandRegistration replayListed{"replay", listing("replay", kReplayDescription)};
const ForwardedCommand renderForwarded{"render", forward};
const ForwardedCommand replayForwarded{"replay", forward};

}  // namespace
}  // namespace zuv::cli
