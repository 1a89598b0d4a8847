// SPDX-License-Identifier: MIT
// s51 runs non-interactively on a command file: a breakpoint, run, one dump command a range
// (8 bytes a line, "0xADDR b0 b1 ..."), quit; a timeout ends a program that never stops.
#include "support/mcs51_tools.h"

#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <algorithm>
#include <regex>
#include <sstream>

namespace zuv::test {

namespace fs = std::filesystem;

// Builds 8051 programs, runs them in the simulator and reads back their memory, with each tool
// started through one blocking shell call that collects its output. The build has to come first,
// because the symbol lookup reads the linker's map beside the .ihx. The address found there can
// serve as the breakpoint of a run, whose printed dumps are then parsed into bytes. Failures come
// back as values, not exceptions: a status, a text or an empty optional.
CommandResult runCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  // Reading to the end comes first, since pclose closes the pipe and unread output would be lost.
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool haveProgram(const std::string& name) { return runCommand("command -v " + shellQuoted(name)).status == 0; }

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and reopens it: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string sdccBuild(const std::vector<fs::path>& sources, const fs::path& ihx) {
  const fs::path dir = ihx.parent_path();
  std::string objects;
  for (const fs::path& source : sources) {
    const fs::path object = dir / (source.stem().string() + ".rel");
    // The shell changes folder before sdcc sees the paths, so relative ones would be looked up
    // from there.
    const CommandResult compiled = runCommand("cd " + shellQuoted(dir.string()) + " && sdcc -mmcs51 -c " +
                                              shellQuoted(source.string()) + " -o " + shellQuoted(object.string()));
    if (compiled.status != 0) return source.string() + ":\n" + compiled.output;
    objects += " " + shellQuoted(object.string());
  }
  const CommandResult linked =
      runCommand("cd " + shellQuoted(dir.string()) + " && sdcc -mmcs51" + objects + " -o " + shellQuoted(ihx.string()));
  if (linked.status != 0 || !fs::exists(ihx)) return "link:\n" + linked.output;
  return {};
}

std::optional<uint32_t> mapAddress(const fs::path& ihx, const std::string& symbol) {
  fs::path map = ihx;
  map.replace_extension(".map");
  std::ifstream in(map);
  std::string line;
  // "C:   00000095  _timer_isr   S0E2": an area letter, the address, the name.
  const std::regex entry(R"(^\s*\S:\s+([0-9A-Fa-f]+)\s+(\S+))");
  std::smatch m;
  // The whole name must match, and the first entry wins. A map that cannot be opened yields no
  // lines and so no address.
  while (std::getline(in, line))
    if (std::regex_search(line, m, entry) && m[2] == symbol) return uint32_t(std::stoul(m[1], nullptr, 16));
  return std::nullopt;
}

SimulatorRun runToBreakpoint(const fs::path& ihx, uint32_t breakAddress, const std::vector<MemoryRange>& ranges,
                             int seconds) {
  SimulatorRun run;
  fs::path commands = ihx;
  commands.replace_extension(".s51");
  {
    // The inner block closes the file, so the commands are on disk before s51 reads them.
    std::ofstream out(commands);
    out << "break 0x" << std::hex << breakAddress << "\nrun\n";
    // The stream stays in hex from the breakpoint line on. The end address is inclusive: 16 bytes
    // at 0x30 are asked for as 0x30 0x3f.
    for (const MemoryRange& r : ranges)
      out << (r.memory == "xram" ? "dx" : "di") << " 0x" << r.address << " 0x" << (r.address + r.count - 1) << "\n";
    out << "quit\n";
  }
  const CommandResult result = runCommand("timeout " + std::to_string(seconds) + " s51 -q " +
                                          shellQuoted(ihx.string()) + " < " + shellQuoted(commands.string()));
  run.transcript = result.output;
  // A run cut off by timeout exits with a nonzero status and does not count as stopped. Dumps are
  // parsed either way, so check this flag before relying on them.
  run.reachedBreakpoint = result.status == 0 && result.output.find(") Breakpoint") != std::string::npos;
  // The dumps' lines in order; each range starts at the next line at its address and goes on
  // through the lines that follow until it has its bytes.
  struct DumpLine {
    uint32_t address;
    std::vector<uint8_t> bytes;
  };
  std::vector<DumpLine> dumped;
  std::istringstream lines(result.output);
  std::string line;
  const std::regex dumpLine(R"(^0x([0-9a-f]+)((?: [0-9a-f]{2})+))");
  while (std::getline(lines, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, dumpLine)) continue;
    DumpLine d{uint32_t(std::stoul(m[1], nullptr, 16)), {}};
    std::istringstream bytes(m[2]);
    std::string byte;
    while (bytes >> byte) d.bytes.push_back(uint8_t(std::stoul(byte, nullptr, 16)));
    dumped.push_back(d);
  }
  // Shared by the ranges, so that a second range at the same address in the other memory takes its
  // own later lines.
  size_t next = 0;
  for (const MemoryRange& r : ranges) {
    std::vector<uint8_t> bytes;
    while (next < dumped.size() && dumped[next].address != r.address) ++next;
    for (uint32_t expected = r.address; next < dumped.size() && bytes.size() < r.count; ++next) {
      if (dumped[next].address != expected) break;
      bytes.insert(bytes.end(), dumped[next].bytes.begin(), dumped[next].bytes.end());
      expected += uint32_t(dumped[next].bytes.size());
    }
    // Cuts the surplus of the last line: 12 bytes at 0x30 come from the lines at 0x30 and 0x38, 16
    // bytes in all. A short dump stays short and is not padded.
    bytes.resize(std::min<size_t>(bytes.size(), r.count));
    run.dumps.push_back(bytes);
  }
  return run;
}

}  // namespace zuv::test
