// SPDX-License-Identifier: MIT
// The benchmarks' diagrams, built through the element defaults of the "Elements" menu.
#include "bench/bench_diagrams.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "database/element_creation.h"
#include "platform/surface.h"
#include "session/editor.h"
#include "support/quiet_host.h"
#include "view/node_geometry.h"

namespace zuv::bench {

namespace {

// A point on ring k of the node, towards (tx, ty).
Point onRing(Record n, int k, int32_t tx, int32_t ty) {
  const RingCentre c = ringCentre(n, k);
  // The distance is held at 1 or more, so a target lying on the ring's centre yields that centre
  // instead of a division by zero.
  const double dx = tx - double(c.x), dy = ty - double(c.y), d = std::max(1.0, std::hypot(dx, dy));
  // Ring 1 has radius 16, ring 2 has 24 and ring 3 has 32, while every ring of a totem pole is 16.
  const double radius = n.isTotemPole() ? 16 : 16 + 8 * (k - 1);
  return {int32_t(std::lround(double(c.x) + radius * dx / d)), int32_t(std::lround(double(c.y) + radius * dy / d))};
}

// A wire from ring fromRing of one element to ring toRing of another, bends on the line.
Record wire(Editor& editor, uint16_t type, Record from, int fromRing, Record to, int toRing) {
  // The ends are carried across addElement as links and resolved again below, so nothing here
  // relies on a Record staying valid while the diagram grows.
  const uint32_t fromLink = from.link(), toLink = to.link();
  Record w = addElement(editor.db, editor.host, true);
  const bool signal = type == ET_SIGNAL_WIRE || type == ET_SIGNAL_WIRE_2WAY;
  // Types other than the two signal wires start from the ET_SYNC_WIRE defaults, and the real type
  // is written over that afterwards.
  applyWireDefaults(w, signal ? type : uint16_t(ET_SYNC_WIRE));
  w.setElementType(type);
  from = editor.db.resolveLink(fromLink);
  to = editor.db.resolveLink(toLink);
  // Each end aims at the other node's centre. With rings centred at (100,100) and (200,100), a
  // wire from ring 2 to ring 1 runs from (124,100) to (184,100), with its three bends at x = 139,
  // 154 and 169.
  const Point s = onRing(from, fromRing, to.centerX(), to.centerY());
  const Point e = onRing(to, toRing, from.centerX(), from.centerY());
  w.setOwnerLink(fromLink), w.setTargetLink(toLink);
  // On a wire, width and height hold the end point, not a size.
  w.setX(s.x), w.setY(s.y), w.setWidth(e.x), w.setHeight(e.y);
  w.setWirePoint1X(s.x + (e.x - s.x) / 4), w.setWirePoint1Y(s.y + (e.y - s.y) / 4);
  w.setCenterX(s.x + (e.x - s.x) / 2), w.setCenterY(s.y + (e.y - s.y) / 2);
  w.setWirePoint3X(s.x + 3 * (e.x - s.x) / 4), w.setWirePoint3Y(s.y + 3 * (e.y - s.y) / 4);
  w.setRingNumber(uint8_t(fromRing)), w.setEndRingNumber(uint8_t(toRing));
  w.setStatus(0x01);
  return w;
}

Record node(Editor& editor, int32_t x, int32_t y, int rings) {
  Record n = addElement(editor.db, editor.host, true);
  applyNodeDefaults(n);
  n.setRingCount(uint8_t(rings));
  // The centre lies 16 units in from the corner whatever the ring count.
  n.setX(x), n.setY(y), n.setCenterX(x + 16), n.setCenterY(y + 16);
  return n;
}

// Another small element beside a random node (k picks its kind); false when the diagram
// holds no more records.
bool addSmallElement(Editor& editor, const std::vector<uint32_t>& nodes, int k, std::mt19937& random) {
  DiagramDatabase& db = editor.db;
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  // The node list must not be empty, or the range to draw from would be invalid.
  const uint32_t ownerLink = nodes[size_t(uniform(0, int(nodes.size()) - 1))];
  Record r = addElement(editor.db, editor.host, true);
  if (!r) return false;
  // The owner is resolved only after the new record is in place, for the same reason as in wire().
  const Record owner = db.resolveLink(ownerLink);
  const int32_t x = owner.centerX() + uniform(-60, 60), y = owner.centerY() + uniform(-50, 50);
  bool owned = true;
  switch (k % 10) {
    case 0: applyDataDefaults(r, DK_SIMPLE); break;
    case 1: applyDataDefaults(r, uint8_t(0x20 * (1 + k / 10 % 4))); break;
    // The kind steps through 0x20, 0x40, 0x60 and 0x80 for k = 1, 11, 21 and 31, then starts over
    // at 41.
    case 2: applyHardwareDefaults(r); break;
    // Every other comment is owned: k = 3 and 23 are, 13 and 33 stand free.
    case 3: applyCommentDefaults(r), r.setElementText("note\r\nmore"), owned = k % 20 == 3; break;
    case 4: applyConditionDefaults(r), r.setRingNumber(1), r.setElementText("x > 0"); break;
    case 5: applyActionDefaults(r), r.setRingNumber(owner.ringCount()), r.setElementText("go();"); break;
    case 6: applyConditionDefaults(r), r.setMarkFlags(2), r.setRingNumber(owner.ringCount()); break;
    case 7: applyExecIconDefaults(r), owned = false; break;
    case 8: applyTextFileIconDefaults(r); break;
    default: applyMakeIconDefaults(r); break;
  }
  r.setLabel("elem");
  // The size is read after the switch, because the centre has to match the kind's defaults.
  r.setX(x), r.setY(y), r.setCenterX(x + (r.width() >> 1)), r.setCenterY(y + (r.height() >> 1));
  if (owned) r.setOwnerLink(ownerLink), r.setRootLink(ownerLink);
  return true;
}

}  // namespace

CrowdedDiagram buildCrowdedDiagram(const CrowdedShape& shape) {
  test::QuietHost host;
  Editor editor(host);
  DiagramDatabase& db = editor.db;
  db.resetToTemplate();
  // The fixed seed makes repeated runs measure the same diagram.
  std::mt19937 random(2024);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };

  // Nodes: each chain wanders across the screen in short steps, mixing the layouts.
  std::vector<uint32_t> nodes;
  for (int c = 0; c < shape.chains; ++c) {
    int x = uniform(40, kScreenWidth - 240), y = uniform(60, kScreenHeight - 160);
    for (int i = 0; i < shape.chainNodes; ++i) {
      // The layout has to be set before node() applies the defaults; 0, 4 and 8 take turns, and
      // the final preferences replace them at the end.
      db.setDisplayPrefs(uint8_t(((c + i) % 3) * 4));
      // Chain 0 gets three rings throughout because calls to the other chain heads leave its nodes
      // from ring 2. Elsewhere the count varies from 1 to 4; chain 1 begins 2, 1, 4, 3.
      Record n = node(editor, x, y, c == 0 ? 3 : 1 + (i * 7 + c) % 4);
      n.setFunctionKind(uint8_t(i == 0 ? 1 : (c + i) % 4));
      n.setLabel("node");
      nodes.push_back(n.link());
      x = std::clamp(x + uniform(-30, 70), 20, kScreenWidth - 80);
      y = std::clamp(y + uniform(-50, 50), 40, kScreenHeight - 140);
    }
  }
  // The links lie chain after chain: with 20 nodes a chain, node 3 of chain 2 is entry 43.
  auto nodeAt = [&](int chain, int i) { return db.resolveLink(nodes[size_t(chain * shape.chainNodes + i)]); };

  // Execution flow, stored in shuffled order: each chain a run of 1-way wires from ring 2
  // (or 1) to ring 1 of the next node; every chain head called by a node of chain 0.
  struct Flow {
    uint16_t type;
    uint32_t from, to;
    int fromRing;
  };
  std::vector<Flow> flows;
  for (int c = 0; c < shape.chains; ++c) {
    for (int i = 0; i + 1 < shape.chainNodes; ++i) {
      const Record from = nodeAt(c, i);
      flows.push_back({ET_SYNC_WIRE, from.link(), nodeAt(c, i + 1).link(), from.ringCount() >= 2 ? 2 : 1});
    }
    if (c > 0)
      flows.push_back({ET_SYNC_WIRE_2WAY, nodeAt(0, uniform(0, shape.chainNodes - 1)).link(), nodeAt(c, 0).link(), 2});
  }
  // Wires are stored in the order wire() is called, so shuffling the list shuffles the records.
  std::shuffle(flows.begin(), flows.end(), random);
  CrowdedDiagram built;
  for (const Flow& f : flows) wire(editor, f.type, db.resolveLink(f.from), f.fromRing, db.resolveLink(f.to), 1);
  built.executionWires = int(flows.size());
  // With 20 nodes a chain this is 39: 19 wires down chain 0, the call from its last node, and 19
  // down the called chain. Callers are drawn at random, so it is an upper bound.
  built.longestChain = 2 * (shape.chainNodes - 1) + 1;

  // Other wires between neighbours along the chains: signals, data, hardware, mutual
  // exclusion.
  const uint16_t others[] = {ET_SIGNAL_WIRE, ET_SIGNAL_WIRE_2WAY, ET_DATA_WIRE, ET_HARDWARE_WIRE, ET_MUTEX_WIRE};
  for (int k = 0; k < shape.otherWires; ++k) {
    // The start stops two short of the chain's end because the wire goes to node i + 2; chains
    // need at least three nodes here.
    const int c = uniform(0, shape.chains - 1), i = uniform(0, shape.chainNodes - 3);
    const Record from = nodeAt(c, i);
    wire(editor, others[k % 5], from, from.ringCount(), nodeAt(c, i + 2), 1);
  }
  built.otherWires = shape.otherWires;

  // A negative count leaves the loop without a limit of its own, so it runs until addSmallElement
  // finds the diagram full.
  for (int k = 0; shape.smallElements < 0 || k < shape.smallElements; ++k) {
    if (!addSmallElement(editor, nodes, k, random)) break;
    built.smallElements = k + 1;
  }
  db.setDisplayPrefs(0x03);  // colour-coded rings and white-space bands
  built.image = db.block();
  return built;
}

std::vector<uint8_t> buildCallChain(int nodes, bool againstFlow, uint8_t displayPrefs) {
  test::QuietHost host;
  Editor editor(host);
  DiagramDatabase& db = editor.db;
  db.resetToTemplate();
  // Rows of nodes 44 apart, running right and left in turn.
  constexpr int kColumns = 42, kStep = 44;
  std::vector<uint32_t> links;
  for (int i = 0; i < nodes; ++i) {
    // Odd rows run backwards, so node 41 ends row 0 in column 41 and node 42 sits directly below
    // it, keeping every call one step long.
    const int row = i / kColumns, column = row % 2 ? kColumns - 1 - i % kColumns : i % kColumns;
    Record n = node(editor, 40 + kStep * column, 40 + kStep * row, 2);
    n.setFunctionKind(uint8_t(i % 4));
    links.push_back(n.link());
  }
  for (int k = 1; k < nodes; ++k) {
    // Only the storage order changes, not the direction of the calls: for four nodes, i runs 1, 2,
    // 3 with the flow and 3, 2, 1 against it.
    const int i = againstFlow ? nodes - k : k;
    wire(editor, ET_SYNC_WIRE, db.resolveLink(links[size_t(i - 1)]), 2, db.resolveLink(links[size_t(i)]), 1);
  }
  db.setDisplayPrefs(displayPrefs);
  return db.block();
}

std::vector<uint8_t> buildCopiesOfOneWire(uint32_t records, bool conditionOwnsItself) {
  test::QuietHost host;
  Editor editor(host);
  DiagramDatabase& db = editor.db;
  db.resetToTemplate();
  db.setScrollPrefs(0x08);
  db.setDisplayPrefs(0x01);
  const uint32_t target = node(editor, 284, 84, 1).link();
  Record condition = addElement(db, host, true);
  applyConditionDefaults(condition);
  condition.setOwnerLink(target), condition.setRootLink(target), condition.setRingNumber(1);
  condition.setX(180), condition.setY(180), condition.setCenterX(200), condition.setCenterY(200);
  const uint32_t from = condition.link();
  if (conditionOwnsItself) condition.setOwnerLink(from), condition.setRingNumber(2);
  // Each pass adds one record, so the loop ends exactly at the requested count, which must be one
  // the diagram can hold.
  while (db.recordCount() < records) {
    const Record w = wire(editor, ET_SYNC_WIRE_2WAY_B, db.resolveLink(from), 1, db.resolveLink(target), 1);
    if (conditionOwnsItself) {
      w.setRingNumber(2);
      continue;
    }
    // These fixed end points replace the ones wire() worked out, while its bends stay as they
    // were.
    w.setX(211), w.setY(176), w.setWidth(289), w.setHeight(72);
    w.setRingNumber(4), w.setFlowLevel(176);
  }
  db.resolveLink(target).setFlowLevel(81);
  return db.block();
}

void fillWithNodeGrid(DiagramDatabase& db, uint32_t records) {
  db.resize(kHeaderSize + records * kRecordSize);
  db.setRecordCount(uint16_t(records));
  const std::vector<uint8_t> empty = emptyRecordImage();
  for (uint32_t i = 0; i < records; ++i) {
    Record r = db.recordAt(i);
    // The records are written in place without addElement, so each is first reset to the empty
    // image and later given its own index as element number.
    std::copy(empty.begin(), empty.end(), r.data());
    applyNodeDefaults(r);
    r.setStatus(0x21);
    r.setElementNumber(uint16_t(i));
    // Record 257 lands in column 1 of row 1, at (40, 40).
    const int32_t x = int32_t(i % 256) * 40, y = int32_t(i / 256) * 40;
    r.setX(x), r.setY(y), r.setCenterX(x + r.width() / 2), r.setCenterY(y + r.height() / 2);
  }
}

// The stream is declared before the driver in the struct and so exists when the driver receives
// it; keep that order.
NodeGridReplay::NodeGridReplay(uint32_t records) : driver(out) {
  driver.start("-");
  fillWithNodeGrid(driver.editor().db, records);
  // The history restarts last, so that it begins from the filled grid and not from the start-up
  // diagram.
  driver.editor().history.restart(driver.editor().db);
}

}  // namespace zuv::bench
