// SPDX-License-Identifier: MIT
// The units the undo history compares the block in, and its copy of the committed state kept
// without the runs of zero bytes that fill most records (a full diagram of 84 MB holds a few
// megabytes besides them).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

// The header in 256-byte units, then one unit per record stride (the grid goes on past the
// record area, over the block's trailing bytes).
namespace block_units {
inline constexpr uint32_t kHeaderUnit = 256;
inline constexpr uint32_t kHeaderUnits = (kHeaderSize + kHeaderUnit - 1) / kHeaderUnit;
inline constexpr uint32_t kLargestUnit = kRecordSize;

inline uint32_t unitStart(uint32_t unit) {
  return unit < kHeaderUnits ? unit * kHeaderUnit : kHeaderSize + (unit - kHeaderUnits) * kRecordSize;
}
inline uint32_t unitEnd(uint32_t unit) {
  if (unit + 1 < kHeaderUnits) return (unit + 1) * kHeaderUnit;
  return unit + 1 == kHeaderUnits ? kHeaderSize : unitStart(unit) + kRecordSize;
}
inline uint32_t unitOf(uint32_t offset) {
  return offset < kHeaderSize ? offset / kHeaderUnit : kHeaderUnits + (offset - kHeaderSize) / kRecordSize;
}
inline uint32_t unitCount(size_t size) {
  if (size <= kHeaderSize) return uint32_t((size + kHeaderUnit - 1) / kHeaderUnit);
  return kHeaderUnits + uint32_t((size - kHeaderSize + kRecordSize - 1) / kRecordSize);
}
// The length of a unit's part in a block of that size.
inline uint32_t partSize(uint32_t unit, size_t size) {
  const uint32_t start = unitStart(unit);
  return size <= start ? 0 : uint32_t(std::min<size_t>(unitEnd(unit), size) - start);
}
}  // namespace block_units

// A copy of a block, unit by unit: each unit's bytes as runs of zeros and the literal bytes
// between them. Reading a unit back gives its bytes exactly.
class BlockCopy {
 public:
  // Takes a copy of `size` bytes; throws std::bad_alloc.
  void assign(const uint8_t* data, size_t size);
  void clear();
  size_t size() const { return size_; }
  // Memory the copy holds.
  size_t memory() const;

  // Whether the unit's part in the copy is exactly the `size` bytes at p (the part's length).
  bool unitEquals(uint32_t unit, const uint8_t* p, uint32_t size) const;
  // The unit's part written to out (partSize(unit, size()) bytes).
  void readUnit(uint32_t unit, uint8_t* out) const;
  // Bytes inside one unit's part.
  void read(uint32_t offset, uint8_t* out, uint32_t length) const;
  // The unit's part taken from the bytes at p / changed inside it.
  void writeUnit(uint32_t unit, const uint8_t* p);
  // Each of `units` (in increasing order) taken from the block at `block`.
  void writeUnits(const std::vector<uint32_t>& units, const uint8_t* block);
  void write(uint32_t offset, const uint8_t* p, uint32_t length);
  // A longer copy ends in zero bytes; a shorter one is cut.
  void resize(size_t size);
  // The whole copy as bytes.
  std::vector<uint8_t> bytes() const;

 private:
  // A unit's encoding in store_: pairs of (zero run, literal length) as 16-bit values, each
  // followed by its literal bytes, together covering the unit's part.
  struct Ref {
    uint32_t at = 0, length = 0;
  };
  static void encode(const uint8_t* p, uint32_t size, std::vector<uint8_t>& out);
  void setUnit(uint32_t unit, const uint8_t* p, uint32_t size);
  void place(uint32_t unit, const uint8_t* encoded, uint32_t length);
  void compact();

  size_t size_ = 0;
  std::vector<Ref> units_;
  std::vector<uint8_t> store_;
  size_t garbage_ = 0;            // bytes of store_ no unit refers to any more
  std::vector<uint8_t> scratch_;  // a unit's new encoding
};

}  // namespace zuv
