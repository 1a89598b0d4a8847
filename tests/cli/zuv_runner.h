// SPDX-License-Identifier: MIT
// Runs the built zuv binary and captures its exit code, stdout and stderr.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace zuv::test {

struct RunResult {
  int exitCode = -1;
  std::string out, err;
};

inline std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::string zuvBinary() { return std::string(ZUV_BINARY_DIR) + "/cli/zuv"; }

// args is appended to the command line as it is (quote paths with spaces yourself).
inline RunResult runZuv(const std::string& args, const std::filesystem::path& workDir) {
  const std::filesystem::path out = workDir / ".stdout", err = workDir / ".stderr";
  const std::string command =
      "cd '" + workDir.string() + "' && '" + zuvBinary() + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
  const int status = std::system(command.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = readText(out);
  r.err = readText(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return r;
}

}  // namespace zuv::test
