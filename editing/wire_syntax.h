// The visual-syntax rules of execution-flow and signal wires: the checker run after a wire
// is placed or an end is dragged, the pre-check of a type change, and the clone-chain rule.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;
class WireIndex;

enum class WireEnd { Start, End };

// What analyzeWiredOr found at one node's ring.
struct WiredOrAnalysis {
  int outputs = 0;        // execution-flow outputs (a 2-way wire's return counts at its callee)
  int oneWayInputs = 0;   // members of the wired-OR bundle by type
  int twoWayInputs = 0;
  int otherInputs = 0;
  bool illegalStart = false;  // the wire starts 2-way from the bundle point (message shown)
};

// True when the wire obeys the rules; otherwise shows the violation and returns false.
bool checkWireSyntax(Editor& editor, Record wire);
// The same check looking only at the wires the index names: the verdict, messages and
// snapping of the whole-diagram check, for linting every wire at once.
bool checkWireSyntax(Editor& editor, Record wire, WireIndex& index);
// Counts the outputs and the wired-OR bundle at ring R of node N and snaps the later bundle
// ends onto the bundle point (they stay snapped whatever the caller decides).
WiredOrAnalysis analyzeWiredOr(Editor& editor, uint32_t nodeLink, uint8_t ring, Record wire);
// True when the wire may take the proposed type; the wire is left unchanged either way.
bool checkWireTypeChange(Editor& editor, Record wire, uint16_t newType);
// One creep step of a wire end at ring 1 of master node M with clones: moves the matching
// ends on every clone; false (drag ended, offending wire flashed) on a violation.
bool propagateCloneEnd(Editor& editor, Record wire, WireEnd end, Record master, int32_t x, int32_t y);
// The matching terminal of (x, y) on clone C: wires of the same type there follow the end;
// false (drag ended, offending wire flashed) when a wire there breaks the clone-chain rule.
bool matchCloneTerminal(Editor& editor, Record wire, WireEnd end, Record master, Record clone, int32_t x, int32_t y);

}  // namespace zuv
