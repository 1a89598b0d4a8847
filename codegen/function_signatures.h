// SPDX-License-Identifier: MIT
// Prototypes, function definition lines and call statements, with the naming rule and the
// clone-chain rules for shareable data.
#pragma once

#include <string>
#include <string_view>

#include "database/diagram_database.h"

namespace zuv::codegen {

struct GeneratorContext;

// The prototype of thread member `node` of the thread headed by `top`; to the header file
// when public prototypes go there. Returns -1 after a reported error.
[[nodiscard]] int writePrototype(GeneratorContext& ctx, Record node, Record top);
// The definition line that opens the section of `node`, with the check of its ring-1 input.
[[nodiscard]] int writeFunctionHeader(GeneratorContext& ctx, Record node);
// One call statement of `callee` on an execution-flow path; `result` (may be empty) receives
// the value. The clone checks against the calling wire come first.
[[nodiscard]] int writeCall(GeneratorContext& ctx, Record callee, Record callingWire, std::string_view arguments,
              std::string_view result);
// Appends "&name00012," per shareable data element of the callee's master (overridden along
// a clone chain); returns how many, or -1.
[[nodiscard]] int composeShareableArguments(GeneratorContext& ctx, Record callee, std::string& list);

}  // namespace zuv::codegen
