// SPDX-License-Identifier: MIT
// The listing of a large diagram, made in slices on several threads, is the one a single
// thread writes.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "cli/diagram_dump.h"
#include "database/diagram_database.h"

namespace zuv {
namespace {

std::string listing(DiagramDatabase& db, int threads) {
  std::ostringstream out;
  cli::dumpDiagram(db, out, 0x12345678u, threads);
  return out.str();
}

// Records of random bytes (random types, flags, links and texts, with and without NUL), most
// in use, some links to real records, and a run of free records longer than a slice; the
// record count ends the last slice early.
TEST(DiagramDump, ListingIsTheSameOnAnyNumberOfThreads) {
  constexpr uint32_t kRecords = 9001;
  DiagramDatabase db;
  std::vector<uint8_t> block = DiagramDatabase::templateImage();
  block.resize(kHeaderSize + size_t(kRecords) * kRecordSize + 7);
  bytes::put<uint16_t>(&block[10], uint16_t(kRecords));
  std::mt19937 rng(5);
  for (size_t i = kHeaderSize; i < block.size(); ++i) block[i] = rng() % 4 ? uint8_t(rng()) : 0;
  for (uint32_t i = 0; i < kRecords; ++i) {
    uint8_t* r = &block[kHeaderSize + size_t(i) * kRecordSize];
    r[0] = uint8_t(i >= 1000 && i < 2100 ? r[0] & ~1u : rng() % 8 ? r[0] | 1u : r[0] & ~1u);
    if (i % 3 == 0) bytes::put<uint16_t>(r + 4, uint16_t(rng() % 64));  // mostly known types
    if (i % 5 == 0) bytes::put<uint32_t>(r + 28, kHeaderSize + (rng() % kRecords) * kRecordSize);
  }
  db.replaceBlock(block);
  const std::string single = listing(db, 1);
  ASSERT_GT(single.size(), 1'000'000u);
  for (int threads : {0, 2, 3, 8, 64}) EXPECT_TRUE(listing(db, threads) == single) << threads << " threads";
}

}  // namespace
}  // namespace zuv
