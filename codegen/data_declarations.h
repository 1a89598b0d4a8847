// SPDX-License-Identifier: MIT
// Which data elements of the threads are declared, where, and with which storage prefix.
#pragma once

#include "database/diagram_database.h"

namespace zuv::codegen {

struct GeneratorContext;

// The declarations before all functions. Returns -1 after a reported error.
[[nodiscard]] int writeFileDataDefinitions(GeneratorContext& ctx);
// The declarations inside the function of `node`, right after its header line.
[[nodiscard]] int writeLocalDeclarations(GeneratorContext& ctx, Record node);

}  // namespace zuv::codegen
