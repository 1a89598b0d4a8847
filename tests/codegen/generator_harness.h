// SPDX-License-Identifier: MIT
// An editor session with a fake host, a diagram builder and a scratch directory for the
// files a generation run writes.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "codegen/code_generator.h"
#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"

namespace zuv::test {

class GeneratorHarness {
 public:
  GeneratorHarness();
  ~GeneratorHarness();

  // Highlights the nodes in order and runs "Generate code for selected node[s]".
  int generate(std::initializer_list<Record> tops);
  int generate(const std::vector<Record>& tops);

  std::filesystem::path path(const std::string& name) const { return dir_ / name; }
  bool exists(const std::string& name) const { return std::filesystem::exists(path(name)); }
  // The file's bytes, empty when it does not exist.
  std::string read(const std::string& name) const;
  // The file's lines; fails the test when a line does not end in CR LF.
  std::vector<std::string> lines(const std::string& name) const;
  // Files in the scratch directory.
  size_t fileCount() const;

  FakeHost host;
  Editor editor{host};
  DiagramBuilder build{editor.db};

 private:
  std::filesystem::path dir_;
};

// Lines joined with CR LF after each.
std::string crlf(const std::vector<std::string>& lines);

// Checks a generated file with the C compiler (C99, syntax only); the compiler's output,
// empty when it accepted the file. `header` is included first when not empty.
std::string compileC(const std::filesystem::path& source, const std::filesystem::path& header = {});
// Compiles and links C sources into a program; the compiler's output, empty on success.
std::string buildProgram(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& program);

}  // namespace zuv::test
