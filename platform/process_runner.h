// Runs a program directly (no shell) and waits for it: the process service of the
// console and replay hosts.
#pragma once

#include <string>
#include <vector>

namespace zuv {

// Starts argv[0] (looked up on PATH when it has no slash) with the other words as its
// arguments and waits, without time-out, until it ends, however it ends. False when it could
// not be started.
bool runProgramAndWait(const std::vector<std::string>& argv);

}  // namespace zuv
