// SPDX-License-Identifier: MIT
// The visual-syntax rules of execution-flow and signal wires: the checker run after a wire
// is placed or an end is dragged, the pre-check of a type change, and the clone-chain rule.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "editing/rule_verdict.h"

namespace zuv {

struct Editor;
class WireIndex;

// What analyzeWiredOr found at one node's ring.
struct WiredOrAnalysis {
  int outputs = 0;        // execution-flow outputs (a 2-way wire's return counts at its callee)
  int oneWayInputs = 0;   // members of the wired-OR bundle by type
  int twoWayInputs = 0;
  int otherInputs = 0;
  bool illegalStart = false;  // the wire starts 2-way from the bundle point (message shown)
};

// The wire syntax rules' verdict on a wire, over every wire of the diagram or only those
// the index names (the same verdict, for checking every wire at once).
RuleVerdict wireSyntaxVerdict(DiagramDatabase& db, Record wire);
RuleVerdict wireSyntaxVerdict(WireIndex& index, Record wire);
// Moves the verdict's snapped wire ends (keeping the index, if any, up to date).
void applySnaps(const RuleVerdict& verdict, WireIndex* index = nullptr);
// Shows the verdict's messages and applies its snaps; true when it allows.
bool applyVerdict(Editor& editor, const RuleVerdict& verdict, WireIndex* index = nullptr);

// True when the wire obeys the rules; otherwise shows the violation and returns false.
bool checkWireSyntax(Editor& editor, Record wire);
bool checkWireSyntax(Editor& editor, Record wire, WireIndex& index);
// Counts the outputs and the wired-OR bundle at ring R of node N and snaps the later bundle
// ends onto the bundle point (they stay snapped whatever the caller decides).
WiredOrAnalysis analyzeWiredOr(Editor& editor, uint32_t nodeLink, uint8_t ring, Record wire);
// True when the wire may take the proposed type; the wire is left unchanged either way.
bool checkWireTypeChange(Editor& editor, Record wire, uint16_t newType);
// One creep step of a wire end at ring 1 of master node M with clones: moves the matching
// ends on every clone; false (drag ended, offending wire flashed) on a violation.
bool propagateCloneEnd(Editor& editor, Record wire, WireEnd end, Record master, int32_t x, int32_t y);
// The clone-chain rule at the matching terminal of (x, y) on clone C: the ends there of
// wires of the same type follow the end (the snaps), and a wire there that breaks the rule
// is the verdict's element.
RuleVerdict cloneTerminalVerdict(DiagramDatabase& db, Record wire, WireEnd end, Record master, Record clone, int32_t x,
                                 int32_t y);
// The verdict applied: the ends moved and drawn; false (drag ended, offending wire flashed)
// on a violation.
bool matchCloneTerminal(Editor& editor, Record wire, WireEnd end, Record master, Record clone, int32_t x, int32_t y);

}  // namespace zuv
