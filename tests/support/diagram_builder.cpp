// The generator tests' diagram builder.
#include "support/diagram_builder.h"

#include <algorithm>
#include <stdexcept>

namespace zuv::test {

namespace {

// An empty view that points somewhere: the record text setters copy with memmove, which
// must not be handed a null pointer even for zero bytes.
std::string_view nonNull(std::string_view s) { return s.data() ? s : std::string_view(""); }

constexpr uint32_t kRowNode = 0, kRowData = 1, kRowComment = 3, kRowCondition = 4, kRowAction = 5, kRowWire = 6,
                   kRowTextFileIcon = 8;
}

DiagramBuilder& DiagramBuilder::skipTo(uint32_t index) {
  next_ = index;
  return *this;
}

Record DiagramBuilder::newRecord(uint16_t type, uint32_t handlerRow) {
  const uint32_t index = next_++;
  if (index >= kMaxRecords) throw std::length_error("a diagram holds at most 65535 records");
  if (index >= db_.recordCount()) {
    const uint32_t oldCount = db_.recordCount();
    const uint32_t needed = kHeaderSize + (index + 1) * kRecordSize;
    if (db_.databaseSize() < needed) db_.resize(needed);
    const std::vector<uint8_t> empty = emptyRecordImage();
    for (uint32_t i = oldCount; i <= index; ++i)
      std::copy(empty.begin(), empty.end(), db_.data() + kHeaderSize + i * kRecordSize);
    db_.setRecordCount(uint16_t(index + 1));
  }
  Record r = db_.recordAt(index);
  const std::vector<uint8_t> empty = emptyRecordImage();
  std::copy(empty.begin(), empty.end(), r.data());
  r.setStatus(0x21);
  r.setElementType(type);
  r.setElementNumber(uint16_t(index));
  r.setHandlerRow(handlerRow * 24);
  return r;
}

Record DiagramBuilder::node(std::string_view label, uint8_t functionKind, int rings) {
  Record r = newRecord(ET_NODE, kRowNode);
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

Record DiagramBuilder::data(Record owner, uint8_t kind, std::string_view label, bool shared) {
  Record r = newRecord(shared ? ET_SHARED_DATA : ET_DATA, kRowData);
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

Record DiagramBuilder::condition(Record node, int ring, std::string_view text, uint8_t kind) {
  Record r = newRecord(ET_CONDITION, kRowCondition);
  r.setOwnerLink(node.link());
  r.setRootLink(db_.findRootOwner(node).link());
  r.setRingNumber(uint8_t(ring));
  r.setMarkFlags(kind & 0x03);
  r.setElementText(nonNull(text));
  return r;
}

Record DiagramBuilder::action(Record node, int ring, std::string_view text) {
  Record r = newRecord(ET_ACTION, kRowAction);
  r.setOwnerLink(node.link());
  r.setRootLink(db_.findRootOwner(node).link());
  r.setRingNumber(uint8_t(ring));
  r.setElementText(nonNull(text));
  return r;
}

Record DiagramBuilder::comment(Record node, int ring, std::string_view text) {
  Record r = newRecord(ET_COMMENT, kRowComment);
  r.setOwnerLink(node.link());
  r.setRingNumber(uint8_t(ring));
  r.setElementText(nonNull(text));
  return r;
}

Record DiagramBuilder::wire(uint16_t type, Record from, int fromRing, Record to, int toRing, std::string_view passed,
                            std::string_view returned) {
  Record r = newRecord(type, kRowWire);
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

Record DiagramBuilder::returnWire(Record from, int fromRing, Record to, int toRing, std::string_view passed) {
  Record r = wire(ET_SYNC_WIRE, from, fromRing, to, toRing, passed);
  r.setMarkFlags(0x04);
  return r;
}

Record DiagramBuilder::signalWire(uint16_t type, Record from, int fromRing, Record to, int toRing) {
  Record r = wire(type, from, fromRing, to, toRing);
  r.setSignalNumber(nextSignal_);
  r.setReplySignalNumber(uint16_t(nextSignal_ + 1));
  nextSignal_ = uint16_t(nextSignal_ + 2);
  return r;
}

Record DiagramBuilder::dataWire(Record dataElement, Record user, int dx, int dy) {
  Record r = wire(ET_DATA_WIRE, dataElement, 1, user, 1);
  r.setWidth(user.centerX() + dx);
  r.setHeight(user.centerY() + dy);
  return r;
}

Record DiagramBuilder::textFileIcon(Record node, uint8_t mode, std::string_view filespec, std::string_view text) {
  Record r = newRecord(ET_TEXTFILE_ICON, kRowTextFileIcon);
  r.setOwnerLink(node.link());
  r.setMarkFlags(mode);
  r.setFilespec(nonNull(filespec));
  r.setInitializerText(nonNull(text));
  return r;
}

}  // namespace zuv::test
