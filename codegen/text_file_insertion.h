// SPDX-License-Identifier: MIT
// The contribution of a text-file icon attached to a node: an #include line, a text file's
// contents or the icon's own text.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv::codegen {

// The largest text file a text-file icon inserts (16 MiB); a larger one is refused with a
// message, as are devices, pipes and directories.
inline constexpr uint64_t kMaxInsertedTextFileSize = 16u * 1024 * 1024;

struct GeneratorContext;

// Writes the first text-file icon owned by `node` into the source file, unindented. A text
// file that cannot be read (missing, not a regular file, too large) is reported and
// contributes nothing; one outside the folders the run may read, and not agreed to, stops
// the run (kFailed, after its message).
[[nodiscard]] int insertTextFileIcon(GeneratorContext& ctx, Record node);

}  // namespace zuv::codegen
