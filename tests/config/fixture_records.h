// Builds diagram records for the find tests directly with the record accessors.
#pragma once

#include <cstring>

#include "database/diagram_database.h"

namespace zuv::test {

// Makes record `index` an element of `type` in use (growing the record area as needed)
// with an empty-record image beneath; returns it.
inline Record putElement(DiagramDatabase& db, uint32_t index, uint16_t type) {
  if (index >= db.recordCount()) {
    const uint32_t end = kHeaderSize + (index + 1) * kRecordSize;
    if (db.databaseSize() < end) db.resize(end);
    const std::vector<uint8_t> empty = emptyRecordImage();
    for (uint32_t i = db.recordCount(); i <= index; ++i)
      std::memcpy(db.data() + kHeaderSize + i * kRecordSize, empty.data(), kRecordSize);
    db.setRecordCount(static_cast<uint16_t>(index + 1));
  }
  Record r = db.recordAt(index);
  r.setStatus(0x21);
  r.setElementType(type);
  r.setElementNumber(static_cast<uint16_t>(index));
  if (type >= ET_SYNC_WIRE && type <= ET_MUTEX_WIRE) r.setStyleFlags(0x01);
  return r;
}

}  // namespace zuv::test
