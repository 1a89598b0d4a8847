// SPDX-License-Identifier: MIT
// Ring control flow: a node's rings, conditions, actions, signal wires and execution-flow
// paths turned into statements.
#pragma once

#include "database/diagram_database.h"

namespace zuv::codegen {

struct GeneratorContext;

enum class BodyMode { Function, Inline };

// Where the path leaving a ring comes back into its node, and whether anything is written
// on the way.
struct RingExit {
  int ring = 0;
  bool hasPath = false;
};

// The body of a function (ending with the return statement and "}") or the in-place
// expansion of an inline-code node, at the context's indentation level.
[[nodiscard]] int composeNodeBody(GeneratorContext& ctx, Record node, BodyMode mode);
// Dry run of the path leaving `ring` of `node`: checks it and finds where it returns.
[[nodiscard]] int traceRingExit(GeneratorContext& ctx, Record node, int ring, RingExit& exit);
// Writes the calls and inline expansions of that path; returns the ring it returns to.
[[nodiscard]] int expandRingExit(GeneratorContext& ctx, Record node, int ring);

}  // namespace zuv::codegen
