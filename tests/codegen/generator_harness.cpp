// SPDX-License-Identifier: MIT
// The generator tests' session, scratch directory and compiler check.
#include "generator_harness.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>

namespace zuv::test {

// Gives each generator test its own temporary directory, runs code generation in process on
// highlighted records, and reads the results back for checking. A run replaces the session's
// highlights, writes into that directory, and leaves files that can be read raw or split into
// lines with strict CR LF endings. The directory lives exactly as long as the harness object.
// Separate helpers pass generated C to gcc and return its messages, with an empty string meaning
// success.
GeneratorHarness::GeneratorHarness() {
  char pattern[] = "/tmp/zuv-codegen-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) throw std::runtime_error("cannot create a scratch directory");
  dir_ = made;
}

// The error_code overload reports failure without throwing, which matters in a destructor.
GeneratorHarness::~GeneratorHarness() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

int GeneratorHarness::generate(std::initializer_list<Record> tops) { return generate(std::vector<Record>(tops)); }

int GeneratorHarness::generate(const std::vector<Record>& tops) {
  // Without this, a second run on the same harness would also include the nodes of the first.
  editor.highlights.clear();
  for (Record r : tops) editor.highlights.add(r);
  GenerateOptions options;
  options.outputDirectory = dir_.string();
  // The diagram has no file of its own here; where text files may be read from is tested
  // by itself.
  options.outsideReads = GenerateOptions::OutsideReads::Allow;
  return generateCode(editor, options);
}

std::string GeneratorHarness::read(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "a\r\nb\r\n" gives "a" and "b", and an empty or missing file gives no lines.
std::vector<std::string> GeneratorHarness::lines(const std::string& name) const {
  const std::string text = read(name);
  std::vector<std::string> out;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << name << ": last line does not end in CR LF: " << text.substr(start);
      out.push_back(text.substr(start));
      // Stopping here is required: end is npos, and npos + 2 would wrap round to 1 and rescan the
      // text.
      break;
    }
    const std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find('\n'), std::string::npos) << name << ": bare LF in line " << out.size() + 1;
    out.push_back(line);
    start = end + 2;
  }
  return out;
}

// Counts direct entries, subdirectories included, without descending into them.
size_t GeneratorHarness::fileCount() const {
  return size_t(std::distance(std::filesystem::directory_iterator(dir_), std::filesystem::directory_iterator()));
}

std::string crlf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

namespace {

constexpr char kStrictC[] = "gcc -std=c99 -pedantic-errors -Werror=implicit-function-declaration ";

// The compiler's output, empty when the command succeeded.
std::string runCompiler(const std::string& arguments) {
  // popen captures only stdout, and gcc writes its diagnostics to stderr.
  const std::string command = kStrictC + arguments + " 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return "cannot run gcc";
  std::array<char, 512> buffer;
  size_t n;
  while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
  const int status = pclose(pipe);
  // An empty result means success to callers, so a silent failure needs some text.
  if (status != 0 && output.empty()) output = "gcc failed with status " + std::to_string(status);
  // Warnings from a successful run are dropped.
  return status == 0 ? std::string() : output;
}

}  // namespace

std::string compileC(const std::filesystem::path& source, const std::filesystem::path& header) {
  // "-x c" is needed because gcc takes a .C suffix, as in S0E3.C, for C++.
  std::string arguments = "-fsyntax-only -x c ";
  if (!header.empty()) arguments += "-include '" + header.string() + "' ";
  return runCompiler(arguments + "'" + source.string() + "'");
}

std::string buildProgram(const std::vector<std::filesystem::path>& sources, const std::filesystem::path& program) {
  std::string arguments = "-o '" + program.string() + "'";
  for (const std::filesystem::path& source : sources) arguments += " -x c '" + source.string() + "'";
  return runCompiler(arguments);
}

}  // namespace zuv::test
