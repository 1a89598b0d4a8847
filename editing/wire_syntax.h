// The visual-syntax rules of execution-flow and signal wires: the checker run after a wire
// is placed or an end is dragged, the pre-check of a type change, and the clone-chain rule.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

enum class WireEnd { Start, End };

// True when the wire obeys the rules; otherwise shows the violation and returns false.
bool checkWireSyntax(Editor& editor, Record wire);
// True when the wire may take the proposed type; the wire is left unchanged either way.
bool checkWireTypeChange(Editor& editor, Record wire, uint16_t newType);
// One creep step of a wire end at ring 1 of master node M with clones: moves the matching
// ends on every clone; false (drag ended, offending wire flashed) on a violation.
bool propagateCloneEnd(Editor& editor, Record wire, WireEnd end, Record master, int32_t x, int32_t y);

}  // namespace zuv
