// Builds diagrams for the view tests, the renderer pictures and the benchmark by writing
// record fields directly: nodes in each layout, clones, wires between rings.
#pragma once

#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "database/diagram_database.h"
#include "database/element_handlers.h"
#include "files/zuv_format.h"
#include "platform/surface.h"

namespace zuv::test {

enum class Layout { Concentric, GrowUp, GrowDown };

class DiagramBuilder {
 public:
  explicit DiagramBuilder(DiagramDatabase& db) : db_(db) {}

  // A record filled from the empty record: the first free one, else a new one at the end.
  Record newRecord() {
    const uint32_t n = db_.recordCount();
    for (uint32_t i = 0; i < n; ++i) {
      Record r = db_.recordAt(i);
      if (!r.isInUse()) return reset(r, i);
    }
    const uint32_t at = kHeaderSize + n * kRecordSize;
    db_.resize(at + kRecordSize);
    db_.setRecordCount(uint16_t(n + 1));
    return reset(db_.recordAt(n), n);
  }

  // A node with ring 1's box at (x, y), 32 by 32, showing its label.
  Record node(int32_t x, int32_t y, int rings = 1, Layout layout = Layout::Concentric, std::string_view label = {}) {
    Record r = newRecord();
    r.setStatus(0x21);
    r.setElementType(ET_NODE);
    r.setHandlerRow(ROW_NODE * kHandlerRowStride);
    r.setX(x);
    r.setY(y);
    r.setWidth(32);
    r.setHeight(32);
    r.setCenterX(x + 16);
    r.setCenterY(y + 16);
    r.setRingCount(uint8_t(rings));
    switch (layout) {
      case Layout::Concentric: r.setRingRadiusStep(8); break;
      case Layout::GrowUp:
        r.setLayoutFlags(0x04);
        r.setRingStepY(-42);
        break;
      case Layout::GrowDown:
        r.setLayoutFlags(0x0C);
        r.setRingStepY(42);
        break;
    }
    r.setLabel(label);
    return r;
  }

  // A clone of `master` (a node owned by it) with ring 1's box at (x, y).
  Record clone(Record master, int32_t x, int32_t y, std::string_view label = {}) {
    const uint32_t masterLink = master.link();
    Record c = node(x, y, 1, Layout::Concentric, label);
    master = db_.resolveLink(masterLink);
    c.setRingCount(master.ringCount());
    c.setLayoutFlags(master.layoutFlags());
    c.setRingStepX(master.ringStepX());
    c.setRingStepY(master.ringStepY());
    c.setRingRadiusStep(master.ringRadiusStep());
    c.setFunctionKind(master.functionKind());
    c.setOwnerLink(masterLink);
    c.setRootLink(db_.findRootOwner(master).link());
    return c;
  }

  // A wire from ring `fromRing` of `from` to ring `toRing` of `to`, with its end points at
  // the given positions and the bends on the straight line between them.
  Record wire(uint16_t type, Record from, int fromRing, int32_t sx, int32_t sy, Record to, int toRing, int32_t ex,
              int32_t ey) {
    const uint32_t fromLink = from.link(), toLink = to.link();
    Record w = newRecord();
    w.setStatus(0x01);
    w.setElementType(type);
    w.setStyleFlags(0x01);
    w.setHandlerRow(ROW_WIRE * kHandlerRowStride);
    w.setOwnerLink(fromLink);
    w.setTargetLink(toLink);
    w.setX(sx);
    w.setY(sy);
    w.setWidth(ex);
    w.setHeight(ey);
    w.setCenterX(sx + (ex - sx) / 2);
    w.setCenterY(sy + (ey - sy) / 2);
    w.setWirePoint1X(sx + (ex - sx) / 4);
    w.setWirePoint1Y(sy + (ey - sy) / 4);
    w.setWirePoint3X(sx + 3 * (ex - sx) / 4);
    w.setWirePoint3Y(sy + 3 * (ey - sy) / 4);
    w.setRingNumber(uint8_t(fromRing));
    w.setEndRingNumber(uint8_t(toRing));
    return w;
  }

  // A record of another kind with a box, for hit-tests and owner lines.
  Record element(uint16_t type, uint32_t row, int32_t x, int32_t y, int32_t w, int32_t h) {
    Record r = newRecord();
    r.setStatus(0x21);
    r.setElementType(type);
    r.setHandlerRow(row * kHandlerRowStride);
    r.setX(x);
    r.setY(y);
    r.setWidth(w);
    r.setHeight(h);
    r.setCenterX(x + w / 2);
    r.setCenterY(y + h / 2);
    return r;
  }

 private:
  Record reset(Record r, uint32_t index) {
    const std::vector<uint8_t> empty = emptyRecordImage();
    std::memcpy(r.data(), empty.data(), empty.size());
    r.setElementNumber(uint16_t(index));
    return r;
  }

  DiagramDatabase& db_;
};

// Writes the block as a diagram file with a fresh checksum; false when it cannot.
inline bool writeDiagramFile(DiagramDatabase& db, const std::string& path) {
  db.setChecksum(computeChecksum(db));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.databaseSize()));
  return bool(out);
}

// A diagram with every node layout: concentric, grow-up and grow-down nodes, in-line
// code, a command node, colour fills, clones near and far with wires on their master's
// ring 1, a highlighted node, tags and labels.
inline void buildShowcase(DiagramDatabase& db) {
  DiagramBuilder b(db);
  Record main = b.node(60, 60, 3, Layout::Concentric, "main");
  main.setFunctionKind(1);
  main.setKindFlags(0x04);
  Record isr = b.node(260, 200, 4, Layout::GrowUp, "timer_isr");
  isr.setFunctionKind(2);
  Record worker = b.node(440, 60, 3, Layout::GrowDown, "worker");
  worker.setFunctionKind(3);
  worker.setKindFlags(0x06);
  worker.setStyleFlags(0x04);
  worker.setColor(rgb(255, 128, 0));
  b.node(60, 250, 2, Layout::Concentric, "inline");
  Record command = b.node(140, 300, 1, Layout::Concentric, "command");
  command.setStyleFlags(0x10);
  command.setFunctionKind(1);
  command.setStyleFlags(0x14);
  command.setColor(rgb(0, 160, 255));
  Record marked = b.node(540, 300, 2, Layout::Concentric, "marked");
  marked.setFunctionKind(1);
  marked.setMarkFlags(0x80);
  b.wire(ET_SYNC_WIRE, main, 1, 92, 76, worker, 1, 440, 76);
  b.wire(ET_SYNC_WIRE, isr, 1, 276, 200, main, 1, 76, 92);
  b.clone(main, 200, 60, "main");
  b.clone(main, 400, 330, "far clone");
  Record poleClone = b.clone(isr, 360, 200, "isr clone");
  poleClone.setKindFlags(0);
}

}  // namespace zuv::test
