// Starts a program directly (no shell) without waiting: the detached start of the console
// and replay hosts.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zuv {

// Starts argv[0] (looked up on PATH when it has no slash) in a session of its own, with
// the other words as its arguments. Its process id, or nothing when it could not be started.
std::optional<pid_t> startProgramDetached(const std::vector<std::string>& argv);

// Waits, without time-out, until a started program ends.
void waitForProgram(pid_t pid);

}  // namespace zuv
