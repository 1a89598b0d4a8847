// SPDX-License-Identifier: MIT
// Input decoding and the record-aware mutator of the diagram fuzz targets.
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "database/diagram_database.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace zuv::fuzz {
namespace {

constexpr uint32_t kLinkFields[] = {20, 24, 28, 32};
constexpr uint16_t kTypes[] = {ET_NODE,          ET_DATA,          ET_SHARED_DATA,      ET_SYNC_WIRE,
                               ET_SYNC_WIRE_2WAY, ET_SYNC_WIRE_2WAY_B, ET_SIGNAL_WIRE, ET_SIGNAL_WIRE_2WAY,
                               ET_DATA_WIRE,     ET_HARDWARE_WIRE, ET_MUTEX_WIRE,       ET_COMMENT,
                               ET_CONDITION,     ET_ACTION,        ET_HARDWARE,         ET_SHARED_HARDWARE,
                               ET_EXEC_ICON,     ET_TEXTFILE_ICON, ET_MAKE_ICON};
constexpr int32_t kCoordinates[] = {0, 1, -1, 40, 1000, -1000, 1 << 20, INT32_MAX, INT32_MIN, 0x40000000};

// Where the record grid of an input starts (after the mode byte, and the header for whole images).
size_t recordsStart(const uint8_t* data) { return (data[0] & 1) ? 1 : 1 + kHeaderSize; }

void setCount(uint8_t* data, size_t size) {
  if (data[0] & 1) return;  // behind the template the count follows from the size
  const size_t start = recordsStart(data);
  if (size < start) return;
  bytes::put<uint16_t>(data + 1 + 10, uint16_t(std::min<size_t>((size - start) / kRecordSize, kMaxRecords)));
}

}  // namespace

std::vector<uint8_t> diagramImage(const uint8_t* data, size_t size) {
  if (size == 0) return {};
  if (!(data[0] & 1)) return std::vector<uint8_t>(data + 1, data + size);
  ++data;
  --size;
  std::vector<uint8_t> image = DiagramDatabase::templateImage();
  image.resize(kHeaderSize);
  const uint32_t count = uint32_t(std::min<size_t>(size / kRecordSize + (size % kRecordSize != 0), kMaxRecords));
  image.resize(kHeaderSize + size_t(count) * kRecordSize, 0);
  std::copy(data, data + std::min<size_t>(size, size_t(count) * kRecordSize), image.begin() + kHeaderSize);
  bytes::put<uint16_t>(&image[10], uint16_t(count));
  for (uint32_t i = 0; i < count; ++i) {
    for (uint32_t field : kLinkFields) {
      uint8_t* p = &image[kHeaderSize + size_t(i) * kRecordSize + field];
      const uint32_t v = bytes::get<uint32_t>(p);
      if (v != 0 && v < 0x8000) bytes::put<uint32_t>(p, kHeaderSize + ((v - 1) % count) * kRecordSize);
    }
  }
  return image;
}

size_t mutateDiagram(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
  std::minstd_rand rng(seed);
  auto pick = [&](size_t n) { return n == 0 ? 0 : size_t(rng() % n); };
  if (size == 0 || pick(4) == 0) return LLVMFuzzerMutate(data, size, maxSize);
  const size_t start = recordsStart(data);
  const size_t count = size > start ? (size - start) / kRecordSize : 0;
  if (count == 0) {
    // Grow a first record from nothing.
    if (start + kRecordSize > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memset(data + size, 0, start + kRecordSize - std::min(size, start + kRecordSize));
    size = start + kRecordSize;
    data[start] = 1;
    setCount(data, size);
    return size;
  }
  auto record = [&](size_t i) { return data + start + i * kRecordSize; };
  // A link value as the input stores it: small indices behind the template, byte offsets in images.
  auto linkValue = [&](size_t i) { return (data[0] & 1) ? uint32_t(i + 1) : uint32_t(kHeaderSize + i * kRecordSize); };
  const size_t r = pick(count);
  switch (pick(8)) {
    case 0: {  // byte mutations inside one record's structural fields or its texts
      const size_t from = pick(2) ? 0 : 132;
      const size_t len = from == 0 ? 132 : kRecordSize - 132;
      LLVMFuzzerMutate(record(r) + from, len, len);
      break;
    }
    case 1:  // a link to another record (or none)
      bytes::put<uint32_t>(record(r) + kLinkFields[pick(4)], pick(8) ? linkValue(pick(count)) : 0);
      break;
    case 2: {  // copies of one record at the end: large diagrams of related elements
      const size_t room = (maxSize - std::min(maxSize, size)) / kRecordSize;
      const size_t copies = std::min<size_t>(room, 1 + pick(pick(4) ? 8 : 1024));
      std::vector<uint8_t> copy(record(r), record(r) + kRecordSize);
      for (size_t k = 0; k < copies; ++k) {
        std::memcpy(data + start + (count + k) * kRecordSize, copy.data(), kRecordSize);
        if (pick(2)) bytes::put<uint32_t>(data + start + (count + k) * kRecordSize + 28, linkValue(pick(count + k)));
      }
      size = start + (count + copies) * kRecordSize;
      break;
    }
    case 3:  // remove a record
      std::memmove(record(r), record(r) + kRecordSize, (count - r - 1) * kRecordSize);
      size = start + (count - 1) * kRecordSize;
      break;
    case 4:  // one record over another
      std::memmove(record(pick(count)), record(r), kRecordSize);
      break;
    case 5: {  // a known element type, in use
      const uint16_t type = kTypes[pick(std::size(kTypes))];
      bytes::put<uint16_t>(record(r) + 4, type);
      record(r)[0] |= 1;
      record(r)[2] = uint8_t((record(r)[2] & ~1) | (type >= ET_SYNC_WIRE && type <= ET_MUTEX_WIRE));
      bytes::put<uint32_t>(record(r) + 12, uint32_t(pick(18) * 24));
      break;
    }
    case 6:  // an extreme coordinate or size
      bytes::put<int32_t>(record(r) + 36 + 4 * pick(10), kCoordinates[pick(std::size(kCoordinates))]);
      break;
    default: {  // a small count field (rings, children, levels)
      static constexpr uint32_t kSmallFields[] = {10, 11, 80, 81, 90, 93, 100, 101, 102};
      record(r)[kSmallFields[pick(std::size(kSmallFields))]] = uint8_t(pick(3) ? pick(12) : rng());
      break;
    }
  }
  setCount(data, size);
  return size;
}

}  // namespace zuv::fuzz
