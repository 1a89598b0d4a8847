// SPDX-License-Identifier: MIT
// s51 runs non-interactively on a command file: a breakpoint, run, one dump command a range
// (8 bytes a line, "0xADDR b0 b1 ..."), quit; a timeout ends a program that never stops.
#include "support/mcs51_tools.h"

#include <stdio.h>
#include <sys/wait.h>

#include <array>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace zuv::test {

namespace fs = std::filesystem;

CommandResult runCommand(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), n);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool haveProgram(const std::string& name) { return runCommand("command -v " + shellQuoted(name)).status == 0; }

std::string shellQuoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string sdccBuild(const std::vector<fs::path>& sources, const fs::path& ihx) {
  const fs::path dir = ihx.parent_path();
  std::string objects;
  for (const fs::path& source : sources) {
    const fs::path object = dir / (source.stem().string() + ".rel");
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
    std::ofstream out(commands);
    out << "break 0x" << std::hex << breakAddress << "\nrun\n";
    for (const MemoryRange& r : ranges)
      out << (r.memory == "xram" ? "dx" : "di") << " 0x" << r.address << " 0x" << (r.address + r.count - 1) << "\n";
    out << "quit\n";
  }
  const CommandResult result = runCommand("timeout " + std::to_string(seconds) + " s51 -q " +
                                          shellQuoted(ihx.string()) + " < " + shellQuoted(commands.string()));
  run.transcript = result.output;
  run.reachedBreakpoint = result.status == 0 && result.output.find(") Breakpoint") != std::string::npos;
  // The dumps' lines, by address; each range is read from them in turn.
  std::istringstream lines(result.output);
  std::string line;
  const std::regex dumpLine(R"(^0x([0-9a-f]+)((?: [0-9a-f]{2})+))");
  std::vector<std::map<uint32_t, uint8_t>> seen;
  std::map<uint32_t, uint8_t> current;
  uint32_t last = UINT32_MAX;
  while (std::getline(lines, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, dumpLine)) continue;
    uint32_t address = uint32_t(std::stoul(m[1], nullptr, 16));
    if (address != last + 8 || current.empty()) {
      if (!current.empty()) seen.push_back(current);
      current.clear();
    }
    last = address;
    std::istringstream bytes(m[2]);
    std::string byte;
    while (bytes >> byte) current[address++] = uint8_t(std::stoul(byte, nullptr, 16));
  }
  if (!current.empty()) seen.push_back(current);
  for (size_t i = 0; i < ranges.size(); ++i) {
    std::vector<uint8_t> bytes;
    if (i < seen.size())
      for (uint32_t a = ranges[i].address; a < ranges[i].address + ranges[i].count; ++a)
        if (seen[i].count(a)) bytes.push_back(seen[i][a]);
    run.dumps.push_back(bytes);
  }
  return run;
}

}  // namespace zuv::test
