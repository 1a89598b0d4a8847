// SPDX-License-Identifier: MIT
// The undo history's copy of the committed block, without its runs of zero bytes.
#include "session/block_copy.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <new>

#include "platform/file_io.h"
#include "platform/side_by_side.h"

namespace zuv {
namespace {

using namespace block_units;

// Zero runs shorter than this stay in the literal bytes around them.
constexpr uint32_t kShortestRun = 8;
// Units are encoded, and fresh memory put in place, on several threads of this many bytes.
constexpr uint64_t kBytesPerThread = uint64_t(4) << 20;
// The longest encoding of a unit: a run break at most every kShortestRun + 1 bytes.
constexpr uint32_t kLongestEncoding = kLargestUnit + 4 * (kLargestUnit / (kShortestRun + 1) + 2);

const uint8_t kZeros[kLargestUnit] = {};

uint64_t word(const uint8_t* p) { return bytes::get<uint64_t>(p); }

uint32_t zerosFrom(const uint8_t* p, uint32_t i, uint32_t size) {
  while (i + 32 <= size && (word(p + i) | word(p + i + 8) | word(p + i + 16) | word(p + i + 24)) == 0) i += 32;
  while (i + 8 <= size && word(p + i) == 0) i += 8;
  while (i < size && p[i] == 0) ++i;
  return i;
}

// Where the literal bytes from j end: at the next run of kShortestRun zeros, or at the
// zeros that end the unit. A word with a byte other than zero rules out every run that
// would start at or before its last such byte.
uint32_t literalEnd(const uint8_t* p, uint32_t j, uint32_t size) {
  while (j + kShortestRun <= size) {
    const uint64_t w = word(p + j);
    if (w == 0) return j;
    j += uint32_t(63 - std::countl_zero(w)) / 8 + 1;
  }
  while (j < size && std::memcmp(p + j, kZeros, size - j) != 0) ++j;
  return j;
}

void put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

}  // namespace

void BlockCopy::encode(const uint8_t* p, uint32_t size, std::vector<uint8_t>& out) {
  static_assert(kShortestRun == 8, "literalEnd looks at one word");
  uint32_t i = 0;
  do {
    const uint32_t literal = zerosFrom(p, i, size), end = literalEnd(p, literal, size);
    put16(out, literal - i);
    put16(out, end - literal);
    out.insert(out.end(), p + literal, p + end);
    i = end;
  } while (i < size);
}

void BlockCopy::clear() {
  size_ = 0;
  garbage_ = 0;
  std::vector<Ref>().swap(units_);
  std::vector<uint8_t>().swap(store_);
}

size_t BlockCopy::memory() const { return store_.capacity() + units_.capacity() * sizeof(Ref); }

void BlockCopy::assign(const uint8_t* data, size_t size) {
  clear();
  const uint32_t n = unitCount(size);
  units_.resize(n);
  // Room for most diagrams' encoding and for the units a paint then writes back, its pages
  // put in place side by side beforehand (fresh pages cost more than the encoding itself).
  store_.reserve(size / 8 + (size_t(64) << 10));
  prepareLargeBuffer(store_, threadsFor(store_.capacity(), kBytesPerThread));
  // One thread: reading the block is what limits it.
  for (uint32_t u = 0; u < n; ++u) {
    const size_t at = store_.size();
    encode(data + unitStart(u), partSize(u, size), store_);
    units_[u] = {uint32_t(at), uint32_t(store_.size() - at)};
  }
  size_ = size;
}

bool BlockCopy::unitEquals(uint32_t unit, const uint8_t* p, uint32_t size) const {
  const uint8_t* e = store_.data() + units_[unit].at;
  uint32_t i = 0;
  while (i < size) {
    const uint32_t zeros = bytes::get<uint16_t>(e), literal = bytes::get<uint16_t>(e + 2);
    if (std::memcmp(p + i, kZeros, zeros) != 0 || std::memcmp(p + i + zeros, e + 4, literal) != 0) return false;
    i += zeros + literal;
    e += 4 + literal;
  }
  return true;
}

void BlockCopy::readUnit(uint32_t unit, uint8_t* out) const {
  const uint32_t size = partSize(unit, size_);
  const uint8_t* e = store_.data() + units_[unit].at;
  uint32_t i = 0;
  while (i < size) {
    const uint32_t zeros = bytes::get<uint16_t>(e), literal = bytes::get<uint16_t>(e + 2);
    std::memset(out + i, 0, zeros);
    std::memcpy(out + i + zeros, e + 4, literal);
    i += zeros + literal;
    e += 4 + literal;
  }
}

void BlockCopy::read(uint32_t offset, uint8_t* out, uint32_t length) const {
  if (length == 0) return;
  uint8_t image[kLargestUnit];
  const uint32_t unit = unitOf(offset);
  readUnit(unit, image);
  std::memcpy(out, image + (offset - unitStart(unit)), length);
}

void BlockCopy::setUnit(uint32_t unit, const uint8_t* p, uint32_t size) {
  std::vector<uint8_t>& encoded = scratch_;
  encoded.clear();
  encoded.reserve(kLongestEncoding);
  encode(p, size, encoded);
  place(unit, encoded.data(), uint32_t(encoded.size()));
}

void BlockCopy::place(uint32_t unit, const uint8_t* encoded, uint32_t length) {
  Ref& r = units_[unit];
  if (length <= r.length) {
    std::memcpy(store_.data() + r.at, encoded, length);
    garbage_ += r.length - length;
  } else {
    garbage_ += r.length;
    r.at = uint32_t(store_.size());
    store_.insert(store_.end(), encoded, encoded + length);
  }
  r.length = length;
  if (garbage_ > store_.size() / 2 && garbage_ > (size_t(1) << 20)) compact();
}

void BlockCopy::writeUnits(const std::vector<uint32_t>& units, const uint8_t* block) {
  const int threads = threadsFor(uint64_t(units.size()) * kRecordSize, kBytesPerThread);
  if (threads == 1) {
    for (const uint32_t u : units) writeUnit(u, block + unitStart(u));
    return;
  }
  // Encoded side by side, each thread a share of the units, then put in place in order.
  std::vector<std::vector<uint8_t>> encoded(static_cast<size_t>(threads));
  std::vector<uint32_t> lengths(units.size());
  std::atomic<bool> outOfMemory = false;
  auto share = [&](int t) { return units.size() * size_t(t) / size_t(threads); };
  runSideBySide(threads, [&](int t) {
    try {
      for (size_t i = share(t); i < share(t + 1); ++i) {
        const size_t at = encoded[size_t(t)].size();
        encode(block + unitStart(units[i]), partSize(units[i], size_), encoded[size_t(t)]);
        lengths[i] = uint32_t(encoded[size_t(t)].size() - at);
      }
    } catch (const std::bad_alloc&) {
      outOfMemory = true;
    }
  });
  if (outOfMemory) throw std::bad_alloc();
  for (int t = 0; t < threads; ++t) {
    const uint8_t* at = encoded[size_t(t)].data();
    for (size_t i = share(t); i < share(t + 1); at += lengths[i], ++i) place(units[i], at, lengths[i]);
  }
}

void BlockCopy::writeUnit(uint32_t unit, const uint8_t* p) { setUnit(unit, p, partSize(unit, size_)); }

void BlockCopy::write(uint32_t offset, const uint8_t* p, uint32_t length) {
  if (length == 0) return;
  uint8_t image[kLargestUnit];
  const uint32_t unit = unitOf(offset);
  readUnit(unit, image);
  std::memcpy(image + (offset - unitStart(unit)), p, length);
  writeUnit(unit, image);
}

void BlockCopy::compact() {
  std::vector<uint8_t> store;
  store.reserve(store_.size() - garbage_);
  for (Ref& r : units_) {
    const uint32_t at = uint32_t(store.size());
    store.insert(store.end(), store_.begin() + r.at, store_.begin() + r.at + r.length);
    r.at = at;
  }
  store_ = std::move(store);
  garbage_ = 0;
}

void BlockCopy::resize(size_t size) {
  if (size == size_) return;
  const uint32_t before = unitCount(size_), after = unitCount(size);
  // The last unit that both sizes share changes its length.
  const uint32_t shared = std::min(before, after);
  uint8_t image[kLargestUnit] = {};
  if (shared > 0) readUnit(shared - 1, image);
  for (uint32_t u = after; u < before; ++u) garbage_ += units_[u].length;
  units_.resize(after);
  for (uint32_t u = before; u < after; ++u) {
    units_[u] = {uint32_t(store_.size()), 4};
    put16(store_, partSize(u, size));
    put16(store_, 0);
  }
  const size_t old = size_;
  size_ = size;
  if (shared > 0 && partSize(shared - 1, old) != partSize(shared - 1, size)) {
    // Bytes past the old end read as zero.
    const uint32_t kept = std::min(partSize(shared - 1, old), partSize(shared - 1, size));
    std::memset(image + kept, 0, kLargestUnit - kept);
    writeUnit(shared - 1, image);
  }
  if (size < old) {
    units_.shrink_to_fit();
    if (garbage_ > store_.size() / 2) compact();
  }
}

std::vector<uint8_t> BlockCopy::bytes() const {
  std::vector<uint8_t> out(size_);
  for (uint32_t u = 0; u < units_.size(); ++u) readUnit(u, out.data() + unitStart(u));
  return out;
}

}  // namespace zuv
