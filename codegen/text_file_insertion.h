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

// Writes the first text-file icon owned by `node` into the source file, unindented. Never
// fails: a text file that cannot be read (or is refused) is reported and contributes nothing.
void insertTextFileIcon(GeneratorContext& ctx, Record node);

}  // namespace zuv::codegen
