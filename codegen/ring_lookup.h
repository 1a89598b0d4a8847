// SPDX-License-Identifier: MIT
// Lookups of what is attached to one ring of a node: its action, condition and comment,
// its execution-flow exit wire, and its async signal inputs and outputs.
#pragma once

#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

namespace zuv::codegen {

struct GeneratorContext;

// The action on the ring (none when there is none); more than one stops the run.
[[nodiscard]] int findRingAction(GeneratorContext& ctx, Record node, int ring, Record& action);
// The condition on the ring; more than one only warns, and the last one is used.
Record findRingCondition(GeneratorContext& ctx, Record node, int ring);
// The last comment attached to the ring.
Record findRingComment(GeneratorContext& ctx, Record node, int ring);
// The single execution-flow wire leaving the ring (inter-thread wires do not count); a 2-way
// wire on ring 1 or two exit wires on the ring stop the run.
[[nodiscard]] int findRingExitWire(GeneratorContext& ctx, Record node, int ring, Record& wire);
// The async input of the ring: the last signal wire ending there (a 2-way one at either
// end). An inter-thread wire with reply ending above ring 1 of the node stops the run.
[[nodiscard]] int findSignalInput(GeneratorContext& ctx, Record node, int ring, Record& wire);
// The signal wires posted from the ring, in record order.
std::vector<Record> findSignalOutputs(GeneratorContext& ctx, Record node, int ring);

// The signal number of a wire as seen from `node`, for an input (issig) or an output
// (postsig): its own number where that end is the input's destination or the output's
// source, the reply number otherwise.
uint16_t inputSignalNumber(Record wire, Record node, int ring);
uint16_t outputSignalNumber(Record wire, Record node, int ring);

}  // namespace zuv::codegen
