// The contribution of a text-file icon attached to a node: an #include line, a text file's
// contents or the icon's own text.
#pragma once

#include "database/diagram_database.h"

namespace zuv::codegen {

struct GeneratorContext;

// Writes the first text-file icon owned by `node` into the source file, unindented. Never
// fails: a text file that cannot be read is reported and contributes nothing.
void insertTextFileIcon(GeneratorContext& ctx, Record node);

}  // namespace zuv::codegen
