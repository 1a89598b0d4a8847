// SPDX-License-Identifier: MIT
// SDCC and the s51 simulator for the tests that build generated C for the 8051 and run it,
// and the shell commands the build tests start.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zuv::test {

struct CommandResult {
  int status = -1;  // the exit status; -1 when the command did not exit normally
  std::string output;  // standard output and error together
};
CommandResult runCommand(const std::string& command);
// Whether a program of that name is on the PATH.
bool haveProgram(const std::string& name);
// A name quoted for the shell.
std::string shellQuoted(const std::string& text);

// Compiles each C source with sdcc -mmcs51 in the folder of `ihx` and links them into it;
// empty on success, else what the compiler said.
std::string sdccBuild(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& ihx);
// The address of a global symbol ("_main") in the linker's map beside an .ihx.
std::optional<uint32_t> mapAddress(const std::filesystem::path& ihx, const std::string& symbol);

// A range of the 8051's memory: "xram" (external data) or "iram" (internal data).
struct MemoryRange {
  std::string memory;
  uint32_t address;
  uint32_t count;
};
struct SimulatorRun {
  bool reachedBreakpoint = false;
  std::vector<std::vector<uint8_t>> dumps;  // one per range asked for
  std::string transcript;                   // what s51 printed
};
// Runs the program in s51 until it reaches `breakAddress` (for at most `seconds`), then reads
// the ranges.
SimulatorRun runToBreakpoint(const std::filesystem::path& ihx, uint32_t breakAddress,
                             const std::vector<MemoryRange>& ranges, int seconds = 20);

}  // namespace zuv::test
