// Loading a diagram file for a zuv command: the editor's reading rules and messages, on a
// Host that prints them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/diagram_database.h"
#include "platform/host.h"

namespace zuv::cli {

struct LoadOptions {
  // Show the editor's checksum warning when the stored checksum does not match.
  bool warnOnChecksumMismatch = true;
};

struct LoadResult {
  bool loaded = false;      // false: a message was shown and db is as it was
  bool checksumOk = false;  // meaningful when loaded
  uint32_t computedChecksum = 0;  // the checksum of the block as read
  explicit operator bool() const { return loaded; }
};

// Reads the file and, if it is a valid diagram image, replaces db's block with it. Failures
// show what Open shows ("E001:" for a missing file, the "cannot be read from" message,
// "E003:", "E004:", or the damaged-file message), with the caption "PROGRAM OR USER ERROR"
// and a warning icon, followed by a line "zuv: <reason>" where the system gives one.
LoadResult loadDiagramFile(const std::string& path, DiagramDatabase& db, Host& host, LoadOptions options = {});

// Reads the diagram of a template given by name (an installed one: sdcc, host) or by its
// .zuv file. 0 when loaded; a usage error (after naming the installed templates) for an
// unknown name; 1 after loadDiagramFile's message for a file that cannot be read.
int loadTemplate(std::string_view name, DiagramDatabase& db, Host& host);

}  // namespace zuv::cli
