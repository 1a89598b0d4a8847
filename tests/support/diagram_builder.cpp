// SPDX-License-Identifier: MIT
// The tests' diagram builder.
#include "support/diagram_builder.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "files/zuv_format.h"
#include "platform/surface.h"

namespace zuv::test {

namespace {

// An empty view that points somewhere: the record text setters copy with memmove, which
// must not be handed a null pointer even for zero bytes.
std::string_view nonNull(std::string_view s) { return s.data() ? s : std::string_view(""); }

}  // namespace

// Shared data and shared hardware use the same row as their plain forms. Every type not listed,
// not just the wires, falls through to ROW_WIRE.
uint32_t DiagramBuilder::handlerRowFor(uint16_t type) {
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

// Sets the index the next record will get. Skipping ahead leaves a gap that newRecord fills with
// empty records; going back makes newRecord clear and reuse an existing one.
DiagramBuilder& DiagramBuilder::skipTo(uint32_t index) {
  next_ = index;
  return *this;
}

// Every record the builder makes comes from here, in index order. With 3 records and skipTo(5),
// records 3, 4 and 5 are written as empty and the count becomes 6.
Record DiagramBuilder::newRecord() {
  const uint32_t index = next_++;
  if (index >= kMaxRecords) throw std::length_error("a diagram holds at most 65535 records");
  if (index >= db_.recordCount()) {
    const uint32_t oldCount = db_.recordCount();
    const uint32_t needed = kHeaderSize + (index + 1) * kRecordSize;
    // The block is only ever enlarged here; one that already has room keeps its size.
    if (db_.databaseSize() < needed) db_.resize(needed);
    const std::vector<uint8_t> empty = emptyRecordImage();
    for (uint32_t i = oldCount; i <= index; ++i)
      std::copy(empty.begin(), empty.end(), db_.data() + kHeaderSize + i * kRecordSize);
    db_.setRecordCount(uint16_t(index + 1));
  }
  Record r = db_.recordAt(index);
  // The record is cleared even when it existed before, so nothing of its old content shows
  // through. The element number has to follow the copy, which would overwrite it.
  const std::vector<uint8_t> empty = emptyRecordImage();
  std::copy(empty.begin(), empty.end(), r.data());
  r.setElementNumber(uint16_t(index));
  return r;
}

// The row is stored multiplied by kHandlerRowStride, so callers pass a plain row number and must
// not scale it themselves.
Record DiagramBuilder::newElement(uint16_t type, uint32_t row) {
  Record r = newRecord();
  r.setStatus(0x21);
  r.setElementType(type);
  r.setHandlerRow(row * kHandlerRowStride);
  return r;
}

// An empty owner or target handle is stored as link 0. Positions are left as the empty image has
// them.
Record DiagramBuilder::element(uint16_t type, Record owner, Record target) {
  Record r = newElement(type, handlerRowFor(type));
  if (type >= ET_SYNC_WIRE && type <= ET_MUTEX_WIRE) r.setStyleFlags(0x01);
  r.setOwnerLink(owner ? owner.link() : 0);
  r.setTargetLink(target ? target.link() : 0);
  return r;
}

// x and y are the top left corner of a 32 by 32 box, so a node at 100, 100 has its centre at 116,
// 116. GrowUp steps by a negative y because y increases downwards.
Record DiagramBuilder::node(int32_t x, int32_t y, int rings, Layout layout, std::string_view label) {
  Record r = newElement(ET_NODE, ROW_NODE);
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
  r.setLabel(nonNull(label));
  return r;
}

Record DiagramBuilder::clone(Record master, int32_t x, int32_t y, std::string_view label) {
  // The link is taken before node() adds a record and the master is looked up again afterwards, so
  // the reads below use a handle obtained after any resize.
  const uint32_t masterLink = master.link();
  Record c = node(x, y, 1, Layout::Concentric, label);
  master = db_.resolveLink(masterLink);
  // The single concentric ring passed to node() is only a placeholder; the master's ring settings
  // replace it here. The 32 by 32 box stays, whatever size the master has.
  c.setRingCount(master.ringCount());
  c.setLayoutFlags(master.layoutFlags());
  c.setRingStepX(master.ringStepX());
  c.setRingStepY(master.ringStepY());
  c.setRingRadiusStep(master.ringRadiusStep());
  c.setFunctionKind(master.functionKind());
  c.setOwnerLink(masterLink);
  // The owner is the direct master while the root comes from findRootOwner, so the two links can
  // differ when a clone is itself cloned.
  c.setRootLink(db_.findRootOwner(master).link());
  return c;
}

// For wires, width and height hold the end point, not a size. The inner points lie at a quarter,
// half and three quarters of the straight line: from x 132 to 300 they are 174, 216 and 258.
Record DiagramBuilder::wire(uint16_t type, Record from, int fromRing, int32_t sx, int32_t sy, Record to, int toRing,
                            int32_t ex, int32_t ey) {
  const uint32_t fromLink = from.link(), toLink = to.link();
  Record w = newElement(type, ROW_WIRE);
  w.setStatus(0x01);
  w.setStyleFlags(0x01);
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

// Here the caller chooses the handler row, so it need not match what handlerRowFor gives for the
// type. Odd sizes round the half down: a width of 13 puts the centre at x + 6.
Record DiagramBuilder::element(uint16_t type, uint32_t row, int32_t x, int32_t y, int32_t w, int32_t h) {
  Record r = newElement(type, row);
  r.setX(x);
  r.setY(y);
  r.setWidth(w);
  r.setHeight(h);
  r.setCenterX(x + w / 2);
  r.setCenterY(y + h / 2);
  return r;
}

Record DiagramBuilder::node(std::string_view label, uint8_t functionKind, int rings) {
  Record r = newElement(ET_NODE, ROW_NODE);
  // The position follows from the record index, in rows of 64 nodes set 200 apart, so nodes made
  // this way don't overlap. Index 65 gets its centre at 300, 300.
  const int32_t cx = int32_t(r.index() % 64) * 200 + 100, cy = int32_t(r.index() / 64) * 200 + 100;
  r.setX(cx - 20);
  r.setY(cy - 20);
  r.setWidth(40);
  r.setHeight(40);
  r.setCenterX(cx);
  r.setCenterY(cy);
  r.setRingCount(uint8_t(rings));
  r.setRingStepY(42);
  r.setLayoutFlags(0x0C);
  r.setFunctionKind(functionKind);
  r.setLabel(nonNull(label));
  r.setReturnedType("void");
  r.setPassedParams("void");
  return r;
}

// An empty label takes over the master's. Unlike the overload with coordinates, this one also
// raises the master's count of child nodes.
Record DiagramBuilder::clone(Record master, std::string_view label) {
  Record root = db_.findRootOwner(master);
  Record r = node(label.empty() ? master.label() : label, master.functionKind(), master.ringCount());
  r.setOwnerLink(master.link());
  r.setRootLink(root.link());
  // The prototype texts travel as one block from master to clone.
  std::copy(master.data() + 324, master.data() + 900, r.data() + 324);
  master.setChildNodeCount(uint8_t(master.childNodeCount() + 1));
  return r;
}

// The box lies 30 right of and 30 below the owner's centre, so several data elements of one owner
// share the same spot. The owner's data count goes up with each.
Record DiagramBuilder::data(Record owner, uint8_t kind, std::string_view label, bool shared) {
  Record r = newElement(shared ? ET_SHARED_DATA : ET_DATA, ROW_DATA);
  r.setKindFlags(kind);
  r.setLabel(nonNull(label));
  r.setOwnerLink(owner.link());
  r.setRootLink(db_.findRootOwner(owner).link());
  r.setX(owner.centerX() + 30);
  r.setY(owner.centerY() + 30);
  r.setWidth(26);
  r.setHeight(14);
  r.setCenterX(r.x() + 13);
  r.setCenterY(r.y() + 7);
  if (kind == DK_STRUCTURE) r.setDataTypeIndex(0);
  owner.setChildDataCount(uint8_t(owner.childDataCount() + 1));
  return r;
}

// Only the low two bits of kind reach the mark flags. No position is set, so a test that needs one
// must set it itself.
Record DiagramBuilder::condition(Record node, int ring, std::string_view text, uint8_t kind) {
  Record r = newElement(ET_CONDITION, ROW_CONDITION);
  r.setOwnerLink(node.link());
  r.setRootLink(db_.findRootOwner(node).link());
  r.setRingNumber(uint8_t(ring));
  r.setMarkFlags(kind & 0x03);
  r.setElementText(nonNull(text));
  return r;
}

Record DiagramBuilder::action(Record node, int ring, std::string_view text) {
  Record r = newElement(ET_ACTION, ROW_ACTION);
  r.setOwnerLink(node.link());
  r.setRootLink(db_.findRootOwner(node).link());
  r.setRingNumber(uint8_t(ring));
  r.setElementText(nonNull(text));
  return r;
}

// Unlike conditions and actions, a comment gets an owner link but no root link.
Record DiagramBuilder::comment(Record node, int ring, std::string_view text) {
  Record r = newElement(ET_COMMENT, ROW_COMMENT);
  r.setOwnerLink(node.link());
  r.setRingNumber(uint8_t(ring));
  r.setElementText(nonNull(text));
  return r;
}

// Runs from centre to centre and, unlike the overload with coordinates, leaves the intermediate
// curve points unset.
Record DiagramBuilder::wire(uint16_t type, Record from, int fromRing, Record to, int toRing, std::string_view passed,
                            std::string_view returned) {
  Record r = newElement(type, ROW_WIRE);
  r.setStyleFlags(0x01);
  r.setOwnerLink(from.link());
  r.setTargetLink(to.link());
  r.setRingNumber(uint8_t(fromRing));
  r.setEndRingNumber(uint8_t(toRing));
  r.setX(from.centerX());
  r.setY(from.centerY());
  r.setWidth(to.centerX());
  r.setHeight(to.centerY());
  r.setWirePassedParams(nonNull(passed));
  r.setWireReturnParam(nonNull(returned));
  // The wire renderer marks a 1-way jump between rings of one node as closing a cycle.
  if (type == ET_SYNC_WIRE && from == to) r.setMarkFlags(0x04);
  return r;
}

// Sets the mark even between two different nodes, where wire() would leave it off.
Record DiagramBuilder::returnWire(Record from, int fromRing, Record to, int toRing, std::string_view passed) {
  Record r = wire(ET_SYNC_WIRE, from, fromRing, to, toRing, passed);
  r.setMarkFlags(0x04);
  return r;
}

// Each wire takes two numbers, signal and reply, and the counter moves on by 2: a wire given 10
// and 11 is followed by one with 12 and 13.
Record DiagramBuilder::signalWire(uint16_t type, Record from, int fromRing, Record to, int toRing) {
  Record r = wire(type, from, fromRing, to, toRing);
  r.setSignalNumber(nextSignal_);
  r.setReplySignalNumber(uint16_t(nextSignal_ + 1));
  nextSignal_ = uint16_t(nextSignal_ + 2);
  return r;
}

// The data element is the owner and start of the wire, whichever way the data flows. dx and dy
// shift only the end point away from the user's centre.
Record DiagramBuilder::dataWire(Record dataElement, Record user, int dx, int dy) {
  Record r = wire(ET_DATA_WIRE, dataElement, 1, user, 1);
  r.setWidth(user.centerX() + dx);
  r.setHeight(user.centerY() + dy);
  return r;
}

Record DiagramBuilder::textFileIcon(Record node, uint8_t mode, std::string_view filespec, std::string_view text) {
  Record r = newElement(ET_TEXTFILE_ICON, ROW_TEXTFILE_ICON);
  r.setOwnerLink(node.link());
  r.setMarkFlags(mode);
  r.setFilespec(nonNull(filespec));
  r.setInitializerText(nonNull(text));
  return r;
}

bool writeDiagramFile(DiagramDatabase& db, const std::string& path) {
  // The checksum is stored in the database itself, so it must be set before the bytes are written.
  // A path that cannot be opened leaves the stream failed, and the result is false.
  db.setChecksum(computeChecksum(db));
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(db.data()), std::streamsize(db.databaseSize()));
  return bool(out);
}

// Fills a database with one sample of many drawing cases: the three layouts, several function
// kinds, colours, a marked node, wires and clones. Records are numbered in the order of these
// calls, so inserting one in the middle renumbers those after it.
void buildShowcase(DiagramDatabase& db) {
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
  // The end points sit on the edges of the 32 by 32 boxes: 92, 76 is the middle of main's right
  // side and 440, 76 the middle of worker's left side. Moving a node means recalculating them.
  b.wire(ET_SYNC_WIRE, main, 1, 92, 76, worker, 1, 440, 76);
  b.wire(ET_SYNC_WIRE, isr, 1, 276, 200, main, 1, 76, 92);
  b.clone(main, 200, 60, "main");
  b.clone(main, 400, 330, "far clone");
  Record poleClone = b.clone(isr, 360, 200, "isr clone");
  poleClone.setKindFlags(0);
}

}  // namespace zuv::test
