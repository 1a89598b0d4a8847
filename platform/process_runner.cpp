// SPDX-License-Identifier: MIT
// Program runs through posix_spawnp and waitpid.
#include "platform/process_runner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

// Both ways of starting a program share one helper that passes on this process's environment; they
// differ in spawn attributes and in who waits. A detached program is still this process's child,
// so waitForProgram can collect it.
extern char** environ;

namespace zuv {
namespace {

std::optional<pid_t> spawn(const std::vector<std::string>& argv, const posix_spawnattr_t* attributes) {
  if (argv.empty() || argv.front().empty()) return std::nullopt;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow argv's strings, which outlive the call; the cast only fits the C
  // signature.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, args[0], nullptr, attributes, args.data(), environ) != 0) return std::nullopt;
  return pid;
}

}  // namespace

bool runProgramAndWait(const std::vector<std::string>& argv) {
  const std::optional<pid_t> pid = spawn(argv, nullptr);
  if (pid) waitForProgram(*pid);
  // True even if the program exited with an error, as its status is dropped.
  return pid.has_value();
}

std::optional<pid_t> startProgramDetached(const std::vector<std::string>& argv) {
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return std::nullopt;
  // A session of its own: the program outlives the editor and its terminal's signals.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  const std::optional<pid_t> pid = spawn(argv, &attributes);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

void waitForProgram(pid_t pid) {
  int status = 0;
  // Retries only a wait interrupted by a signal; another error, such as ECHILD for a child already
  // collected, ends the loop.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace zuv
