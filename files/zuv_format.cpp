// SPDX-License-Identifier: MIT
// Checksum and validity rules of the .ZUV file image.
#include "files/zuv_format.h"

#include <algorithm>
#include <array>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZUV_CHECKSUM_IN_VECTORS 1
#endif

#include "platform/host.h"
#include "platform/side_by_side.h"
#include "session/view_state.h"

namespace zuv {

namespace {

constexpr uint32_t kChecksumPolynomial = 0x41081048u;

// One checksum step. The conditional XOR is written without a branch: bit 31 of the
// running value is data-dependent and would defeat branch prediction.
inline uint32_t checksumStep(uint32_t crc, uint32_t word) {
  crc ^= kChecksumPolynomial & (0u - (crc >> 31));
  return (crc ^ word) << 1;
}

// The step is linear over GF(2): crc' = F(crc) ^ (word << 1). A chunk's contribution can
// therefore be computed from 0 on its own and folded in afterwards with F^length, which
// lets independent chunks run side by side.
struct LinearMap {
  std::array<uint32_t, 32> column{};  // image of each single bit

  uint32_t apply(uint32_t v) const {
    uint32_t out = 0;
    for (int j = 0; v != 0; ++j, v >>= 1)
      if (v & 1) out ^= column[j];
    return out;
  }
  LinearMap after(const LinearMap& first) const {  // this ∘ first
    LinearMap m;
    for (int j = 0; j < 32; ++j) m.column[j] = apply(first.column[j]);
    return m;
  }
  static LinearMap identity() {
    LinearMap m;
    for (int j = 0; j < 32; ++j) m.column[j] = 1u << j;
    return m;
  }
  static LinearMap step() {  // F: the step with a zero word
    LinearMap m;
    for (int j = 0; j < 32; ++j) m.column[j] = checksumStep(1u << j, 0);
    return m;
  }
  static LinearMap stepPower(uint64_t n) {
    LinearMap result = identity(), base = step();
    for (; n != 0; n >>= 1) {
      if (n & 1) result = result.after(base);
      base = base.after(base);
    }
    return result;
  }
};

inline uint32_t wordAt(const uint8_t* block, uint64_t index) { return bytes::get<uint32_t>(block + 4 + 4 * index); }

uint32_t serialChecksum(const uint8_t* block, uint64_t first, uint64_t count, uint32_t crc) {
  for (uint64_t i = first; i < first + count; ++i) crc = checksumStep(crc, wordAt(block, i));
  return crc;
}

// Number of words the checksum takes: the word at 4 always, then each word at o while
// o < end - 4; never a word that runs past the block.
uint64_t checksumWordCount(const uint8_t* block, size_t size) {
  const uint64_t end = kHeaderSize + uint64_t(bytes::get<uint16_t>(block + 10)) * bytes::get<uint16_t>(block + 8);
  uint64_t words = end > 8 ? (end - 8 + 3) / 4 : 0;  // offsets 4, 8, ... below end - 4
  if (words == 0) words = 1;
  const uint64_t available = (size - 4) / 4;
  return words < available ? words : available;
}

constexpr uint64_t kLanes = 4;
constexpr uint64_t kMinWordsForLanes = 1024;
// One more thread for each of these: the sum runs at memory speed, a thread starts in far less.
constexpr uint64_t kBytesPerChecksumThread = 8u << 20;

#ifdef ZUV_CHECKSUM_IN_VECTORS
// The step is also multiplication by x modulo M = x^32 + (polynomial << 1) over GF(2):
// starting from 0, n words give the sum of x^(n-i) * (word i without bit 31), reduced mod M.
// Blocks of 32 words are summed with each word shifted by its own distance (four lanes of
// 64 bits, AVX2), and the running sum is carried past each block (times x^32) by two
// carry-less multiplications. The words left over take the plain steps.
constexpr uint64_t kWordsPerBlock = 32;
constexpr uint64_t kModulusLow = uint64_t(kChecksumPolynomial) << 1;  // x^32 mod M

__attribute__((target("avx2,pclmul"))) uint32_t checksumInVectors(const uint8_t* block, uint64_t first,
                                                                  uint64_t count) {
  // x^64 mod M, for the part of a product beyond 64 bits.
  const uint64_t x64 = LinearMap::stepPower(32).apply(uint32_t(kModulusLow));
  const __m128i modulus = _mm_set_epi64x(int64_t(x64), int64_t(kModulusLow));
  const __m256i low31 = _mm256_set1_epi64x(0x7FFFFFFF);
  __m256i distance[kWordsPerBlock / 4];
  for (int g = 0; g < int(kWordsPerBlock / 4); ++g)
    distance[g] = _mm256_set_epi64x(29 - 4 * g, 30 - 4 * g, 31 - 4 * g, 32 - 4 * g);
  const uint8_t* words = block + 4 + 4 * first;
  const uint64_t blocks = count / kWordsPerBlock;
  __m128i sum = _mm_setzero_si128();  // 64 bits, congruent to the running value mod M
  for (uint64_t b = 0; b < blocks; ++b, words += 4 * kWordsPerBlock) {
    __m256i even = _mm256_setzero_si256(), odd = _mm256_setzero_si256();
    for (int g = 0; g < int(kWordsPerBlock / 4); g += 2) {
      const __m256i w0 = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 16 * g)));
      const __m256i w1 = _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 16 * (g + 1))));
      even = _mm256_xor_si256(even, _mm256_sllv_epi64(_mm256_and_si256(w0, low31), distance[g]));
      odd = _mm256_xor_si256(odd, _mm256_sllv_epi64(_mm256_and_si256(w1, low31), distance[g + 1]));
    }
    const __m256i lanes = _mm256_xor_si256(even, odd);
    __m128i term = _mm_xor_si128(_mm256_castsi256_si128(lanes), _mm256_extracti128_si256(lanes, 1));
    term = _mm_xor_si128(term, _mm_unpackhi_epi64(term, term));
    // sum * x^32: the product by x^32 mod M (up to 95 bits), its part beyond 64 bits times x^64 mod M.
    const __m128i product = _mm_clmulepi64_si128(sum, modulus, 0x00);
    const __m128i beyond = _mm_clmulepi64_si128(_mm_unpackhi_epi64(product, product), modulus, 0x10);
    sum = _mm_xor_si128(_mm_xor_si128(product, beyond), term);
  }
  const uint64_t value = uint64_t(_mm_cvtsi128_si64(sum));
  const uint32_t crc = LinearMap::stepPower(32).apply(uint32_t(value >> 32)) ^ uint32_t(value);
  return serialChecksum(block, first + blocks * kWordsPerBlock, count - blocks * kWordsPerBlock, crc);
}

bool hasChecksumVectors() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("pclmul");
  return has;
}
#endif

// The checksum of `count` words from `first`, started from 0.
uint32_t checksumFromZero(const uint8_t* block, uint64_t first, uint64_t count) {
  if (count < kMinWordsForLanes) return serialChecksum(block, first, count, 0);
#ifdef ZUV_CHECKSUM_IN_VECTORS
  if (hasChecksumVectors()) return checksumInVectors(block, first, count);
#endif

  // Four lanes over four consecutive chunks; the last chunk also takes the remainder.
  const uint64_t q = count / kLanes;
  uint32_t c0 = 0, c1 = 0, c2 = 0, c3 = 0;
  for (uint64_t i = first; i < first + q; ++i) {
    c0 = checksumStep(c0, wordAt(block, i));
    c1 = checksumStep(c1, wordAt(block, q + i));
    c2 = checksumStep(c2, wordAt(block, 2 * q + i));
    c3 = checksumStep(c3, wordAt(block, 3 * q + i));
  }
  const uint64_t rest = count - kLanes * q;
  c3 = serialChecksum(block, first + kLanes * q, rest, c3);
  const LinearMap chunk = LinearMap::stepPower(q);
  const LinearMap last = LinearMap::stepPower(rest).after(chunk);
  uint32_t crc = chunk.apply(c0) ^ c1;
  crc = chunk.apply(crc) ^ c2;
  return last.apply(crc) ^ c3;
}

}  // namespace

uint32_t computeChecksumInSlices(const uint8_t* block, size_t size, int slices) {
  if (size < 12) return 0;
  const uint64_t n = checksumWordCount(block, size);
  slices = int(std::clamp<uint64_t>(n / kMinWordsForLanes, 1, uint64_t(std::max(slices, 1))));
  std::vector<uint32_t> parts(static_cast<size_t>(slices));
  runSideBySide(slices, [&](int i) {
    const uint64_t from = n * uint64_t(i) / uint64_t(slices), to = n * uint64_t(i + 1) / uint64_t(slices);
    parts[size_t(i)] = checksumFromZero(block, from, to - from);
  });
  // Each slice's sum is folded in after the steps the following slices take.
  uint32_t crc = 0;
  for (int i = 0; i < slices; ++i) {
    const uint64_t from = n * uint64_t(i) / uint64_t(slices), to = n * uint64_t(i + 1) / uint64_t(slices);
    if (i > 0) crc = LinearMap::stepPower(to - from).apply(crc);
    crc ^= parts[size_t(i)];
  }
  return crc;
}

uint32_t computeChecksum(const uint8_t* block, size_t size) {
  return computeChecksumInSlices(block, size, threadsFor(size, kBytesPerChecksumThread));
}

std::string damagedFileMessage(std::string_view detail) {
  std::string m = "E005: The file you have tried to open is damaged or is not a TALVEX diagram: ";
  m += detail;
  m += '.';
  return m;
}

ImageCheck checkImageVersion(const uint8_t* data, size_t size) {
  if (size < 8)
    return {ImageFault::TooShortForVersion,
            damagedFileMessage("it is " + std::to_string(size) + " bytes long, too short to hold a version number")};
  const uint32_t version = bytes::get<uint32_t>(data + 4);
  if (version < kDatabaseVersion) return {ImageFault::OlderVersion, std::string(kOlderVersionMessage)};
  if (version > kDatabaseVersion) return {ImageFault::NewerVersion, std::string(kNewerVersionMessage)};
  return {};
}

ImageCheck checkImage(const uint8_t* data, size_t size) {
  ImageCheck version = checkImageVersion(data, size);
  if (!version.ok()) return version;
  if (size < kHeaderSize)
    return {ImageFault::TooShortForHeader,
            damagedFileMessage("it is " + std::to_string(size) + " bytes long, shorter than the " +
                               std::to_string(kHeaderSize) + "-byte header")};
  const uint16_t stride = bytes::get<uint16_t>(data + 8);
  if (stride != kRecordSize)
    return {ImageFault::BadRecordStride,
            damagedFileMessage("its record size is " + std::to_string(stride) + " bytes instead of " +
                               std::to_string(kRecordSize))};
  const uint16_t count = bytes::get<uint16_t>(data + 10);
  const uint64_t needed = kHeaderSize + uint64_t(count) * stride;
  if (size < needed)
    return {ImageFault::TooShortForRecords,
            damagedFileMessage("it is " + std::to_string(size) + " bytes long, but its " + std::to_string(count) +
                               " records need " + std::to_string(needed) + " bytes")};
  return {};
}

bool checksumMatches(const DiagramDatabase& db) {
  return db.databaseSize() >= 4 && db.checksum() == computeChecksum(db);
}

bool verifyLoadedChecksum(const DiagramDatabase& db, Host& host) {
  if (checksumMatches(db)) return true;
  host.messageBox(kChecksumWarning, "", MessageIcon::Warning);
  return false;
}

void prepareForSave(DiagramDatabase& db, int32_t viewLeft, int32_t viewTop) {
  db.setViewOriginX(viewLeft);
  db.setViewOriginY(viewTop);
  db.setChecksum(computeChecksum(db));
}

void adoptLoadedBlock(const DiagramDatabase& db, ViewState& view) {
  // Wrapping arithmetic: a stored origin from outside may lie anywhere in the i32 range.
  const uint32_t width = uint32_t(view.viewRight) - uint32_t(view.viewLeft);
  const uint32_t height = uint32_t(view.viewBottom) - uint32_t(view.viewTop);
  view.viewLeft = db.viewOriginX();
  view.viewTop = db.viewOriginY();
  view.viewRight = int32_t(uint32_t(view.viewLeft) + width);
  view.viewBottom = int32_t(uint32_t(view.viewTop) + height);
}

}  // namespace zuv
