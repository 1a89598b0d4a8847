// The .ZUV file format: the block image with its checksum, the validity rules on reading,
// and what is stored just before a save and applied just after an open.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

// The checksum over header bytes from offset 4 and the record area (the last record byte
// excluded); trailing bytes beyond the record area are never covered.
uint32_t computeChecksum(const uint8_t* block, size_t size);
inline uint32_t computeChecksum(const DiagramDatabase& db) { return computeChecksum(db.data(), db.databaseSize()); }

}  // namespace zuv
