// A diagram built record by record for tests: elements of any type with their owner and
// target, appended in index order, without the creation rules in the way.
#pragma once

#include "database/element_handlers.h"
#include "session/editor.h"
#include "support/fake_host.h"

namespace zuv::test {

// The handler row each element type is created with.
inline uint32_t handlerRowForType(uint16_t type) {
  switch (type) {
    case ET_NODE: return ROW_NODE;
    case ET_DATA: case ET_SHARED_DATA: return ROW_DATA;
    case ET_HARDWARE: case ET_SHARED_HARDWARE: return ROW_HARDWARE;
    case ET_COMMENT: return ROW_COMMENT;
    case ET_CONDITION: return ROW_CONDITION;
    case ET_ACTION: return ROW_ACTION;
    case ET_EXEC_ICON: return ROW_EXEC_ICON;
    case ET_TEXTFILE_ICON: return ROW_TEXTFILE_ICON;
    case ET_MAKE_ICON: return ROW_MAKE_ICON;
    default: return ROW_WIRE;
  }
}

inline bool isWireType(uint16_t type) { return type >= 10 && type <= 22; }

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

  Record appendFree() {
    const uint32_t n = db.recordCount();
    db.resize(kHeaderSize + (n + 1) * kRecordSize);
    db.setRecordCount(uint16_t(n + 1));
    Record r = db.recordAt(n);
    const std::vector<uint8_t> empty = emptyRecordImage();
    std::copy(empty.begin(), empty.end(), r.data());
    r.setElementNumber(uint16_t(n));
    return r;
  }

  // An element in use of the type, owned by owner (wires: starting on it) and, for wires,
  // ending on target.
  Record add(uint16_t type, Record owner = {}, Record target = {}) {
    Record r = appendFree();
    r.setStatus(0x21);
    r.setElementType(type);
    r.setHandlerRow(handlerRowForType(type) * kHandlerRowStride);
    if (isWireType(type)) r.setStyleFlags(0x01);
    r.setOwnerLink(owner ? owner.link() : 0);
    r.setTargetLink(target ? target.link() : 0);
    return r;
  }

  std::vector<uint32_t> inUse() {
    std::vector<uint32_t> out;
    db.forEachInUse([&](Record r) { out.push_back(r.index()); });
    return out;
  }
};

}  // namespace zuv::test
