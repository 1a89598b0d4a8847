// SPDX-License-Identifier: MIT
// Diagrams the benchmarks draw and list: a crowded screen of call chains, wires of every
// kind and small elements, and one long call chain.
#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "shell/replay_driver.h"

namespace zuv::bench {

constexpr int kScreenWidth = 1920, kScreenHeight = 1080;

struct CrowdedShape {
  int chains = 500, chainNodes = 20;  // 10,000 nodes
  int otherWires = 10000;
  int smallElements = 10000;  // negative: as many as the diagram's 65,535 records hold
};

struct CrowdedDiagram {
  std::vector<uint8_t> image;  // the diagram as opened: every level 0, no curve drawn yet
  int executionWires = 0, otherWires = 0, smallElements = 0, longestChain = 0;
};

// Chains of nodes wandering across one screen, their 1-way execution-flow wires stored in
// shuffled order and every chain head called by a node of the first chain; signal, data,
// hardware and mutual-exclusion wires between neighbours; data, hardware, comments,
// conditions, actions and icons beside random nodes. Colour-coded rings and white-space
// bands are on.
CrowdedDiagram buildCrowdedDiagram(const CrowdedShape& shape = {});

// A chain of `nodes` two-ring nodes snaking across one screen, each calling the next
// from ring 2 to ring 1, its wires stored with the flow or against it; the display
// preferences as given.
std::vector<uint8_t> buildCallChain(int nodes, bool againstFlow, uint8_t displayPrefs);

// A hostile diagram of `records` records: copies of one 2-way execution-flow wire from a
// condition on a node to ring 1 of that node fill what the node, the condition and the
// template's records leave, each stored with ring numbers that its first snap changes, and
// stale levels; colour-coded rings on. With `conditionOwnsItself` (a damaged file) the
// condition raises its level on every repaint, so the levels never rest.
std::vector<uint8_t> buildCopiesOfOneWire(uint32_t records, bool conditionOwnsItself = false);

// Fills the diagram with `records` free nodes with the menu's defaults on a 40-unit grid,
// 256 a row.
void fillWithNodeGrid(DiagramDatabase& db, uint32_t records);

// A replay driver's editor on the start-up diagram filled with such a node grid, the
// history started there.
struct NodeGridReplay {
  explicit NodeGridReplay(uint32_t records);
  void run(const std::string& script) { driver.run(parseReplayScript(script)); }

  std::ostringstream out;
  ReplayDriver driver;
};

}  // namespace zuv::bench
