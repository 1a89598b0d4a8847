// Builds small diagrams for the generator tests: records of every kind with the fields the
// editor would give them, placed at consecutive record indices.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "database/diagram_database.h"

namespace zuv::test {

class DiagramBuilder {
 public:
  explicit DiagramBuilder(DiagramDatabase& db) : db_(db) {}

  // The next element goes to record `index` (records in between stay free).
  DiagramBuilder& skipTo(uint32_t index);
  uint32_t nextIndex() const { return next_; }

  // A top-level node: private normal function returning and passing "void", placed on a
  // grid of its own so terminals never coincide by accident.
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
  Record newRecord(uint16_t type, uint32_t handlerRow);

  DiagramDatabase& db_;
  uint32_t next_ = 0;
  uint16_t nextSignal_ = 0;
};

}  // namespace zuv::test
