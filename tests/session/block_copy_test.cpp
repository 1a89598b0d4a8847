// SPDX-License-Identifier: MIT
// The undo history's copy of the block without its zero runs: every unit reads back byte for
// byte whatever its mix of zeros and other bytes, through writes, growth and cutting back.
#include "session/block_copy.h"

#include <gtest/gtest.h>

#include <random>

namespace zuv {
namespace {

using namespace block_units;

// Blocks of records whose bytes are runs of zeros and of other bytes, of every length
// around the shortest run the copy leaves out (and units that end in either).
std::vector<uint8_t> patterned(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> block(size);
  for (size_t i = 0; i < size;) {
    const size_t run = std::min<size_t>(size - i, random() % 20 == 0 ? random() % 3000 : random() % 12);
    const bool zeros = random() % 2;
    for (size_t j = 0; j < run; ++j) block[i + j] = zeros ? 0 : uint8_t(1 + random() % 255);
    i += run;
  }
  return block;
}

TEST(BlockCopy, EveryUnitReadsBackAndComparesExactly) {
  const size_t size = kHeaderSize + 300 * kRecordSize + 77;
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::vector<uint8_t> block = patterned(size, seed);
    BlockCopy copy;
    copy.assign(block.data(), block.size());
    EXPECT_EQ(copy.bytes(), block);
    EXPECT_LT(copy.memory(), block.size());
    for (uint32_t u = 0; u < unitCount(size); ++u) {
      ASSERT_TRUE(copy.unitEquals(u, block.data() + unitStart(u), partSize(u, size)));
      // One byte changed anywhere in the unit, zero or not, is told apart.
      for (const uint32_t at : {0u, partSize(u, size) / 2, partSize(u, size) - 1}) {
        uint8_t& b = block[unitStart(u) + at];
        const uint8_t was = b;
        b = was ? 0 : 1;
        EXPECT_FALSE(copy.unitEquals(u, block.data() + unitStart(u), partSize(u, size))) << "unit " << u;
        b = was;
      }
    }
  }
}

TEST(BlockCopy, WritesGrowthAndCuttingBackKeepTheBytes) {
  std::mt19937 random(7);
  std::vector<uint8_t> model = patterned(kHeaderSize + 20 * kRecordSize, 9);
  BlockCopy copy;
  copy.assign(model.data(), model.size());
  for (int op = 0; op < 3000; ++op) {
    if (random() % 50 == 0) {
      // A size anywhere, records or parts of them.
      const size_t size = kHeaderSize + random() % (40 * kRecordSize);
      model.resize(size, 0);
      copy.resize(size);
    } else {
      const uint32_t at = uint32_t(random() % model.size());
      const uint32_t unit = unitOf(at), end = unitStart(unit) + partSize(unit, model.size());
      const uint32_t length = std::min<uint32_t>(uint32_t(random() % 40), end - at);
      std::vector<uint8_t> bytes = patterned(length, unsigned(op));
      std::copy(bytes.begin(), bytes.end(), model.begin() + at);
      if (random() % 2)
        copy.write(at, bytes.data(), length);
      else
        copy.writeUnit(unit, model.data() + unitStart(unit));
      std::vector<uint8_t> back(length);
      copy.read(at, back.data(), length);
      ASSERT_EQ(back, bytes);
    }
    ASSERT_EQ(copy.size(), model.size());
  }
  EXPECT_EQ(copy.bytes(), model);
}

TEST(BlockCopy, ManyUnitsWrittenAtOnceReadBack) {
  const size_t size = kHeaderSize + 12000 * kRecordSize;
  std::vector<uint8_t> block = patterned(size, 4);
  BlockCopy copy;
  copy.assign(block.data(), block.size());
  // Every third unit changed, longer and shorter encodings among them.
  const std::vector<uint8_t> other = patterned(size, 5);
  std::vector<uint32_t> units;
  for (uint32_t u = 0; u < unitCount(size); u += 3) {
    std::copy_n(other.begin() + unitStart(u), partSize(u, size), block.begin() + unitStart(u));
    units.push_back(u);
  }
  copy.writeUnits(units, block.data());
  EXPECT_EQ(copy.bytes(), block);
}

}  // namespace
}  // namespace zuv
