// SPDX-License-Identifier: MIT
// Runs a program directly (no shell), waiting for it or not: the process service of the
// console and replay hosts.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zuv {

// Starts argv[0] (looked up on PATH when it has no slash) with the other words as its
// arguments and waits, without time-out, until it ends, however it ends. False when it could
// not be started.
bool runProgramAndWait(const std::vector<std::string>& argv);

// Starts the program in the same way but in a session of its own, and does not wait. Its
// process id, or nothing when it could not be started.
std::optional<pid_t> startProgramDetached(const std::vector<std::string>& argv);

// Waits, without time-out, until a started program ends.
void waitForProgram(pid_t pid);

}  // namespace zuv
