// SPDX-License-Identifier: MIT
// Taking a record for a new element and giving it the defaults of its kind.
#include "database/element_creation.h"

#include <algorithm>

#include "database/element_handlers.h"
#include "platform/host.h"

namespace zuv {

namespace {

void setCommon(Record r, uint16_t type, uint32_t row, int32_t width, int32_t height) {
  r.setStatus(0x21);
  r.setElementType(type);
  r.setHandlerRow(row * kHandlerRowStride);
  r.setWidth(width);
  r.setHeight(height);
}

void copyEmptyRecord(Record r) {
  static const std::vector<uint8_t> empty = emptyRecordImage();
  std::copy(empty.begin(), empty.end(), r.data());
}

Record firstFreeRecord(DiagramDatabase& db) {
  const uint32_t n = db.recordCount();
  for (uint32_t i = 0; i < n; ++i)
    if (!db.recordAt(i).isInUse()) return db.recordAt(i);
  return {};
}

// The icons share their size and differ in double-click action and colour.
void setIcon(Record r, uint16_t type, uint32_t row, uint8_t style, uint32_t color) {
  setCommon(r, type, row, 48, 48);
  r.setStyleFlags(style);
  r.setColor(color);
}

}  // namespace

uint32_t recordsLeft(const DiagramDatabase& db) {
  return db.databaseSize() >= kHeaderSize ? kMaxRecords - std::min<uint32_t>(db.recordCount(), kMaxRecords) : 0;
}

std::string fullDiagramMessage(const DiagramDatabase& db, uint32_t needed) {
  const uint32_t left = recordsLeft(db);
  return "The diagram is too full for this: it needs " + std::to_string(needed) + " more element record" +
         (needed == 1 ? "" : "s") + ", and a diagram holds at most 65535, so only " + std::to_string(left) +
         (left == 1 ? " is" : " are") + " left. The diagram has not been changed.";
}

Record addElement(DiagramDatabase& db, Host& host, bool appendAlways) {
  if (!db.hasValidLayout()) return {};
  Record r = appendAlways ? Record() : firstFreeRecord(db);
  if (!r) {
    const uint32_t count = db.recordCount();
    const uint32_t position = kHeaderSize + count * kRecordSize;
    // The size comes from the record area, so bytes behind the last record are dropped.
    const bool grown = count < kMaxRecords && db.resize(position + kRecordSize);
    db.notifyRelocated();
    if (!grown) {
      if (count >= kMaxRecords)
        host.messageBox(fullDiagramMessage(db, 1), kCaptionTalvex, MessageIcon::Warning);
      else
        host.messageBox(kCannotAddElementMessage, kCaptionProgramError, MessageIcon::Warning);
      return {};
    }
    db.setRecordCount(uint16_t(count + 1));
    r = db.recordAt(count);
  }
  copyEmptyRecord(r);
  r.setElementNumber(uint16_t(r.index()));
  return r;
}

bool appendsAlways(NewElement kind) {
  switch (kind) {
    case NewElement::Node:
    case NewElement::Condition:
    case NewElement::Action:
    case NewElement::Wire:
    case NewElement::DataWire:
    case NewElement::MutexWire:
      return true;
    default:
      return false;
  }
}

void applyNodeDefaults(Record r) {
  setCommon(r, ET_NODE, ROW_NODE, 32, 32);
  r.setStyleFlags(0);
  uint8_t layout = r.layoutFlags() & ~0x1C;
  switch (r.database()->displayPrefs() & 0x0C) {
    case 0x00:  // concentric rings
      r.setRingStepX(0), r.setRingStepY(0), r.setRingRadiusStep(8);
      break;
    case 0x04:  // totem-pole, grow-up
      layout += 0x04;
      r.setRingStepX(0), r.setRingStepY(-42), r.setRingRadiusStep(0);
      break;
    case 0x08:  // totem-pole, grow-down
      layout += 0x0C;
      r.setRingStepX(0), r.setRingStepY(42), r.setRingRadiusStep(0);
      break;
    default:  // 0x0C is never stored by the preferences: the ring fields stay as they are
      break;
  }
  r.setLayoutFlags(layout);
}

void applyDataDefaults(Record r, uint8_t dataKind) {
  setCommon(r, ET_DATA, ROW_DATA, dataKind == DK_GENERIC ? 12 : 26, 14);
  r.setStyleFlags(0);
  r.setKindFlags(dataKind);
  // A structure starts as a template whose members will be its children.
  if (dataKind == DK_STRUCTURE) r.setDataTypeIndex(0);
}

void applyHardwareDefaults(Record r) {
  setCommon(r, ET_HARDWARE, ROW_HARDWARE, 26, 14);
  r.setStyleFlags(0);
}

void applyCommentDefaults(Record r) {
  setCommon(r, ET_COMMENT, ROW_COMMENT, 4, 4);
  r.setStyleFlags(0);
}

void applyConditionDefaults(Record r) {
  setCommon(r, ET_CONDITION, ROW_CONDITION, 4, 4);
  r.setStyleFlags(0);
  r.setRingNumber(0);
  r.setMarkFlags(1);  // "?" (if)
}

void applyActionDefaults(Record r) {
  setCommon(r, ET_ACTION, ROW_ACTION, 4, 4);
  r.setStyleFlags(0);
  r.setRingNumber(0);
}

void applyExecIconDefaults(Record r) { setIcon(r, ET_EXEC_ICON, ROW_EXEC_ICON, 0x14, 0x0000FF); }
void applyTextFileIconDefaults(Record r) { setIcon(r, ET_TEXTFILE_ICON, ROW_TEXTFILE_ICON, 0x0C, 0xFF00FF); }
void applyMakeIconDefaults(Record r) { setIcon(r, ET_MAKE_ICON, ROW_MAKE_ICON, 0x0C, 0x0000FF); }

void applyWireDefaults(Record r, uint16_t wireType) {
  const bool interTask = wireType == kInterTaskWireMarker;
  const uint16_t type = interTask ? uint16_t(ET_SYNC_WIRE) : wireType;
  // The points lie on a diagonal up and to the right of the start point (x, y); the mouse
  // editor then moves the whole wire to the pointer.
  const int32_t x = r.x(), y = r.y();
  setCommon(r, type, ROW_WIRE, x + 40, y - 40);
  r.setStyleFlags(interTask ? 0x21 : 0x01);
  r.setWirePoint1X(x + 10), r.setWirePoint1Y(y - 10);
  r.setCenterX(x + 20), r.setCenterY(y - 20);
  r.setWirePoint3X(x + 30), r.setWirePoint3Y(y - 30);
  if (type == ET_SIGNAL_WIRE || type == ET_SIGNAL_WIRE_2WAY) {
    const uint16_t signal = nextFreeSignalNumber(*r.database(), r);
    r.setSignalNumber(signal);
    r.setReplySignalNumber(uint16_t(signal + 1));
  }
}

uint16_t nextFreeSignalNumber(DiagramDatabase& db, Record wire) {
  // The smallest even number no other signal wire uses: what raising a candidate by 2 on
  // every match, pass after pass, arrives at, found in one pass.
  std::vector<bool> used(0x8000, false);
  db.forEachInUse([&](Record r) {
    const uint16_t type = r.elementType();
    if (r != wire && (type == ET_SIGNAL_WIRE || type == ET_SIGNAL_WIRE_2WAY) && r.signalNumber() % 2 == 0)
      used[r.signalNumber() / 2] = true;
  });
  const auto free = std::find(used.begin(), used.end(), false);
  return free == used.end() ? 0 : uint16_t(2 * (free - used.begin()));
}

Record createElement(DiagramDatabase& db, Host& host, NewElement kind, uint8_t dataKind, uint16_t wireType) {
  if (kind == NewElement::MutexWire) return {};
  Record r = addElement(db, host, appendsAlways(kind));
  if (!r) return {};
  switch (kind) {
    case NewElement::Node: applyNodeDefaults(r); break;
    case NewElement::Data: applyDataDefaults(r, dataKind); break;
    case NewElement::Hardware: applyHardwareDefaults(r); break;
    case NewElement::Comment: applyCommentDefaults(r); break;
    case NewElement::Condition: applyConditionDefaults(r); break;
    case NewElement::Action: applyActionDefaults(r); break;
    case NewElement::Wire: applyWireDefaults(r, wireType); break;
    case NewElement::DataWire: applyWireDefaults(r, ET_DATA_WIRE); break;
    case NewElement::ExecIcon: applyExecIconDefaults(r); break;
    case NewElement::TextFileIcon: applyTextFileIconDefaults(r); break;
    case NewElement::MakeIcon: applyMakeIconDefaults(r); break;
    case NewElement::MutexWire: break;
  }
  return r;
}

}  // namespace zuv
