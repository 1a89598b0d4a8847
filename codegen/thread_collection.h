// SPDX-License-Identifier: MIT
// Thread collection: the function nodes whose chain of ring-1 input wires leads back to a
// highlighted top-level node, with their depths and prototypes.
#pragma once

#include "database/diagram_database.h"
#include "database/ring_inputs.h"

namespace zuv::codegen {

struct GeneratorContext;

// countRingOneInputs over the run's table of wires ending at `node`.
RingOneInputs ringOneInputs(GeneratorContext& ctx, Record node);

// Adds the thread of `top` to the thread list, in depth order, and writes the prototypes of
// its members in record order. Returns -1 after a reported error.
[[nodiscard]] int collectThread(GeneratorContext& ctx, Record top);

}  // namespace zuv::codegen
