// SPDX-License-Identifier: MIT
// What zuv check and zuv lint find in each file, checked side by side and reported in the order
// of the arguments: as text lines ("FILE: element N (KIND "LABEL"): message", "FILE:
// message"), as JSON or as SARIF 2.1.0.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "database/diagram_database.h"

namespace zuv::cli {

struct Finding {
  std::optional<uint32_t> element;  // none: about the file as a whole
  std::string kind, label;          // the element's type name and label
  std::string rule;
  std::string message;
};

struct FileReport {
  std::string file;
  int status = 0;  // the file's exit status (cli/exit_status.h)
  std::vector<Finding> findings;
  bool clean = false;  // checked and fine: "FILE: ok" in the text of zuv check
};

// A finding about element r.
Finding elementFinding(Record r, std::string rule, std::string message);

// The rules a command may name, for SARIF's rule list: id and a one-line description.
struct RuleDescription {
  std::string_view id, description;
};

// Adds FILE... (at least one; "-" once at most: standard input) and --format to cmd.
struct FileCommandOptions {
  std::vector<std::string> files;
  std::string format = "text";  // text, json or sarif
};
void addFileCommandOptions(CLI::App& cmd, FileCommandOptions& options);

// Runs check(file) for every file, side by side, writes the reports in argument order and
// returns the worst status. check must not throw.
int checkFiles(const FileCommandOptions& options, const std::function<FileReport(const std::string&)>& check,
               const std::vector<RuleDescription>& rules, std::ostream& out);

struct LoadResult;
// The report of a file that cannot be read, from the loader's failure.
FileReport unreadableFile(const std::string& file, const LoadResult& failure);

}  // namespace zuv::cli
