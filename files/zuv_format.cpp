// Checksum and validity rules of the .ZUV file image.
#include "files/zuv_format.h"

namespace zuv {

uint32_t computeChecksum(const uint8_t* block, size_t size) {
  if (size < 12) return 0;
  const uint64_t end = kHeaderSize + uint64_t(bytes::get<uint16_t>(block + 10)) * bytes::get<uint16_t>(block + 8);
  uint32_t crc = 0;
  // Words at 4, 8, ... while the next word starts before end - 4; never past the block.
  for (uint64_t o = 4; o + 4 <= size; o += 4) {
    if (crc & 0x80000000u) crc ^= 0x41081048u;
    crc ^= bytes::get<uint32_t>(block + o);
    crc <<= 1;
    if (!(o + 4 + 4 < end)) break;
  }
  return crc;
}

}  // namespace zuv
