// SPDX-License-Identifier: MIT
// A diagram built record by record for tests: elements of any type with their owner and
// target, appended in index order, without the creation rules in the way.
#pragma once

#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/fake_host.h"

namespace zuv::test {

struct TestDiagram {
  FakeHost host;
  Editor editor{host};
  DiagramDatabase& db = editor.db;

  // Starts from the empty template with no records at all.
  explicit TestDiagram(uint16_t records = 0) {
    std::vector<uint8_t> b = DiagramDatabase::templateImage();
    b.resize(kHeaderSize);
    bytes::put<uint16_t>(&b[10], 0);
    db.replaceBlock(std::move(b));
    for (uint16_t i = 0; i < records; ++i) appendFree();
  }

  Record appendFree() { return appender().newRecord(); }

  // An element in use of the type, owned by owner (wires: starting on it) and, for wires,
  // ending on target.
  Record add(uint16_t type, Record owner = {}, Record target = {}) {
    return appender().element(type, owner, target);
  }

  // A builder that appends after the records the diagram holds.
  DiagramBuilder appender() {
    DiagramBuilder b(db);
    b.skipTo(db.recordCount());
    return b;
  }

  std::vector<uint32_t> inUse() {
    std::vector<uint32_t> out;
    db.forEachInUse([&](Record r) { out.push_back(r.index()); });
    return out;
  }
};

}  // namespace zuv::test
