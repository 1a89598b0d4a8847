// SPDX-License-Identifier: MIT
// Loading a diagram file for a zuv command: the editor's reading rules and messages, on a
// Host that prints them. "-" names standard input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "platform/host.h"

namespace zuv::cli {

// The file name that stands for standard input (or, for an output, standard output).
inline constexpr std::string_view kStandardStream = "-";

struct LoadOptions {
  // Show the editor's checksum warning when the stored checksum does not match.
  bool warnOnChecksumMismatch = true;
  // The command whose error line reports a failure: "zuv COMMAND: FILE: ...".
  std::string_view command;
  // Read the file in place (readDiagramFile's inPlace): for a command that only reads it.
  bool inPlace = false;
};

struct LoadResult {
  bool loaded = false;      // false: db is as it was
  bool checksumOk = false;  // meaningful when loaded
  uint32_t computedChecksum = 0;  // the checksum of the block as read
  // When not loaded: what Open shows ("E001:" for a missing file, the "cannot be read from"
  // message, "E003:", "E004:", the damaged-file message), with the caption "PROGRAM OR USER
  // ERROR", and the system's reason where it gives one beyond the message.
  std::string message;
  std::string reason;
  explicit operator bool() const { return loaded; }
};

// How readDiagramFile takes the bytes: a copy of the file as the block, or, for a command that
// only reads the diagram, the file's pages themselves (mapped; db must not be written). A file
// cut short while read in place ends the process: "zuv COMMAND: FILE: " and the cannot-be-read
// message on standard error, exit status kUnreadableInput. Standard input and whatever cannot
// be mapped are copied.
struct InPlace {
  std::string_view command;
};

// Reads the file (path "-": standard input) and, if it is a valid diagram image, replaces db's
// block with it. Shows nothing.
LoadResult readDiagramFile(const std::string& path, DiagramDatabase& db, std::optional<InPlace> inPlace = {});
// The same reading and checks, the valid image going into `image` (no checksum computed).
LoadResult readDiagramImage(const std::string& path, std::vector<uint8_t>& image);

// A failure on one line: the message, then the system's reason in brackets.
std::string describeFailure(const LoadResult& result);

// The same, reporting a failure on standard error as "zuv COMMAND: FILE: " and its
// description, and showing a checksum mismatch on host as Open warns of it.
LoadResult loadDiagramFile(const std::string& path, DiagramDatabase& db, Host& host, LoadOptions options = {});
// That report of a failure on standard error alone.
void reportUnreadable(const std::string& path, const LoadResult& result, std::string_view command);

// Reads the diagram of a template given by name (an installed one: sdcc, host) or by its
// .zuv file. 0 when loaded; a usage error (after naming the installed templates) for an
// unknown name; 1 after loadDiagramFile's message for a file that cannot be read.
int loadTemplate(std::string_view name, DiagramDatabase& db, Host& host);

}  // namespace zuv::cli
