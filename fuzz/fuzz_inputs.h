// Shared by the fuzz targets: arbitrary bytes turned into a diagram image.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

namespace zuv::fuzz {

// The bytes as a record area put behind the built-in template's header (at most 64 records),
// with small link values turned into links to records so the walks see real structure.
inline std::vector<uint8_t> recordsBehindTemplate(const uint8_t* data, size_t size) {
  std::vector<uint8_t> image = DiagramDatabase::templateImage();
  image.resize(kHeaderSize);
  const uint32_t count = uint32_t(std::min<size_t>(size / kRecordSize + (size % kRecordSize != 0), 64));
  image.resize(kHeaderSize + size_t(count) * kRecordSize, 0);
  std::copy(data, data + std::min<size_t>(size, count * kRecordSize), image.begin() + kHeaderSize);
  bytes::put<uint16_t>(&image[10], uint16_t(count));
  for (uint32_t i = 0; i < count; ++i) {
    for (uint32_t field : {20u, 24u, 28u, 32u}) {
      uint8_t* p = &image[kHeaderSize + i * kRecordSize + field];
      const uint32_t v = bytes::get<uint32_t>(p);
      if (v != 0 && v < 0x8000) bytes::put<uint32_t>(p, kHeaderSize + ((v - 1) % count) * kRecordSize);
    }
  }
  return image;
}

// The first byte chooses how the rest is read. Even: a whole file image. Odd: a record area.
inline std::vector<uint8_t> diagramImage(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  return (data[0] & 1) ? recordsBehindTemplate(data + 1, size - 1) : std::vector<uint8_t>(data + 1, data + size);
}

}  // namespace zuv::fuzz
