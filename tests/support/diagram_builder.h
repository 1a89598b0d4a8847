// SPDX-License-Identifier: MIT
// Builds diagrams for the tests and benchmarks by writing record fields directly, without the
// creation rules in the way: records of every kind at consecutive record indices (from 0, or
// from skipTo's index), placed either by position (the view tests) or with the fields the
// editor would give them on a grid of their own (the generator tests).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/diagram_database.h"
#include "database/element_handlers.h"

namespace zuv::test {

enum class Layout { Concentric, GrowUp, GrowDown };

class DiagramBuilder {
 public:
  explicit DiagramBuilder(DiagramDatabase& db) : db_(db) {}

  // The handler row each element type is created with.
  static uint32_t handlerRowFor(uint16_t type);

  // The next element goes to record `index` (records in between stay free).
  DiagramBuilder& skipTo(uint32_t index);
  uint32_t nextIndex() const { return next_; }

  // The next record, filled from the empty record (not yet in use); the record area grows to
  // hold it.
  Record newRecord();
  // An element in use of the type, with its handler row, owned by owner (wires: starting on
  // it) and, for wires, ending on target. No position.
  Record element(uint16_t type, Record owner = {}, Record target = {});

  // By position. A node with ring 1's box at (x, y), 32 by 32, showing its label.
  Record node(int32_t x, int32_t y, int rings = 1, Layout layout = Layout::Concentric, std::string_view label = {});
  // A clone of `master` (a node owned by it) with ring 1's box at (x, y).
  Record clone(Record master, int32_t x, int32_t y, std::string_view label = {});
  // A wire from ring `fromRing` of `from` to ring `toRing` of `to`, with its end points at
  // the given positions and the bends on the straight line between them.
  Record wire(uint16_t type, Record from, int fromRing, int32_t sx, int32_t sy, Record to, int toRing, int32_t ex,
              int32_t ey);
  // A record of another kind with a box, for hit-tests and owner lines.
  Record element(uint16_t type, uint32_t row, int32_t x, int32_t y, int32_t w, int32_t h);

  // With the generator's fields. A top-level node: private normal function returning and
  // passing "void", placed on a grid of its own so terminals never coincide by accident.
  Record node(std::string_view label, uint8_t functionKind = 1, int rings = 1);
  // A clone of `master`: owned by it, with its prototype texts and function kind.
  Record clone(Record master, std::string_view label = {});
  // A data element of a kind (DK_*) owned by `owner`; type 3 unless `shared`.
  Record data(Record owner, uint8_t kind, std::string_view label, bool shared = false);
  Record condition(Record node, int ring, std::string_view text, uint8_t kind = 1);
  Record action(Record node, int ring, std::string_view text);
  Record comment(Record node, int ring, std::string_view text);
  // Execution-flow wire (type 10, 11 or 12) between rings; its end point is the target's
  // reference point. A 1-way wire between rings of one node gets the cycle mark.
  Record wire(uint16_t type, Record from, int fromRing, Record to, int toRing, std::string_view passed = {},
              std::string_view returned = {});
  // The 1-way wire that brings a path back to its node: it closes a call cycle, so the
  // wire renderer marks it and it is no ring-1 input of its destination.
  Record returnWire(Record from, int fromRing, Record to, int toRing, std::string_view passed = {});
  // Signal wire (13 or 14) with the next free even signal number.
  Record signalWire(uint16_t type, Record from, int fromRing, Record to, int toRing);
  // Data wire (15) from a data element to the node that uses it, ending at the node's
  // reference point shifted by (dx, dy).
  Record dataWire(Record dataElement, Record user, int dx = 0, int dy = 0);
  // Text-file icon owned by `node` with a mode (0x10, 0x20, 0x40 or anything else).
  Record textFileIcon(Record node, uint8_t mode, std::string_view filespec, std::string_view text = {});

  DiagramDatabase& db() { return db_; }

 private:
  // An element in use of the type and handler row at the next record.
  Record newElement(uint16_t type, uint32_t row);

  DiagramDatabase& db_;
  uint32_t next_ = 0;
  uint16_t nextSignal_ = 0;
};

// Writes the block as a diagram file with a fresh checksum; false when it cannot.
bool writeDiagramFile(DiagramDatabase& db, const std::string& path);

// A diagram with every node layout: concentric, grow-up and grow-down nodes, in-line
// code, a command node, colour fills, clones near and far with wires on their master's
// ring 1, a highlighted node, tags and labels.
void buildShowcase(DiagramDatabase& db);

}  // namespace zuv::test
