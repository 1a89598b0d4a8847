// SPDX-License-Identifier: MIT
// The image rules: refusal of files that are not diagrams, checksum coverage, and the
// header updates around a save and an open.
#include "files/zuv_format.h"

#include <gtest/gtest.h>

#include <random>

#include "session/view_state.h"
#include "support/fake_host.h"

namespace zuv {
namespace {

// The checksum exactly as the format defines it, word by word.
uint32_t referenceChecksum(const std::vector<uint8_t>& b) {
  // The cast keeps the product unsigned: two uint16_t factors alone would be promoted to int,
  // which 65535 * 65535 overflows. With the 11961-byte header and a stride of 1284, end leaves
  // remainder 1 when divided by 4, whatever the count.
  const uint32_t end = kHeaderSize + uint32_t(bytes::get<uint16_t>(&b[10])) * bytes::get<uint16_t>(&b[8]);
  uint32_t crc = 0;
  for (uint32_t o = 4;; o += 4) {
    // The bit tested here was left by the previous step. The new word comes in afterwards and is
    // shifted at once, so its own bit 31 never reaches this test.
    if (crc & 0x80000000u) crc ^= 0x41081048u;
    crc ^= bytes::get<uint32_t>(&b[o]);
    crc <<= 1;
    // The last word summed is the last one starting below end - 4. For one record end is 13245, so
    // that word starts at 13240 and the byte at 13244 stays out.
    if (!(o + 4 < end - 4)) break;
  }
  return crc;
}

std::vector<uint8_t> imageWithRecords(uint16_t count, size_t trailing) {
  // The header comes from the template, so version and stride stay valid. A count below ten cuts
  // the template's records, a larger one pads with 0xA5.
  std::vector<uint8_t> b = DiagramDatabase::templateImage();
  bytes::put<uint16_t>(&b[10], count);
  b.resize(kHeaderSize + size_t(count) * kRecordSize + trailing, 0xA5);
  return b;
}

// One way to spoil a valid ten-record image: patch is written at offset, then the image is cut to
// truncateTo bytes. messageStart is a prefix; whole texts are compared in MessagesAreExact.
struct Corruption {
  const char* name;
  size_t offset;
  std::vector<uint8_t> patch;
  size_t truncateTo;  // SIZE_MAX: keep the length
  ImageFault fault;
  const char* messageStart;
};

TEST(ImageCheck, RefusesEveryImageThatIsNotADiagram) {
  const size_t keep = SIZE_MAX;
  const std::vector<Corruption> cases = {
      {"empty", 0, {}, 0, ImageFault::TooShortForVersion, "E005: The file you have tried to open is damaged"},
      {"seven bytes", 0, {}, 7, ImageFault::TooShortForVersion, "E005:"},
      {"version 9", 4, {9, 0, 0, 0}, keep, ImageFault::OlderVersion, "E003: The file you have tried to open is for an earlier"},
      {"version 0", 4, {0, 0, 0, 0}, keep, ImageFault::OlderVersion, "E003:"},
      {"version 11", 4, {11, 0, 0, 0}, keep, ImageFault::NewerVersion, "E004: The file you have tried to open is for a later"},
      {"version 2^31", 4, {0, 0, 0, 0x80}, keep, ImageFault::NewerVersion, "E004:"},  // compared unsigned
      {"version 9, 8 bytes", 4, {9, 0, 0, 0}, 8, ImageFault::OlderVersion, "E003:"},
      {"header cut", 0, {}, kHeaderSize - 1, ImageFault::TooShortForHeader, "E005:"},
      {"stride 1283", 8, {0x03, 0x05}, keep, ImageFault::BadRecordStride, "E005:"},
      {"stride 0", 8, {0, 0}, keep, ImageFault::BadRecordStride, "E005:"},
      {"stride 65535", 8, {0xFF, 0xFF}, keep, ImageFault::BadRecordStride, "E005:"},
      {"one record too many", 10, {11, 0}, keep, ImageFault::TooShortForRecords, "E005:"},
      {"count 65535", 10, {0xFF, 0xFF}, keep, ImageFault::TooShortForRecords, "E005:"},
      {"last record byte missing", 0, {}, kTemplateSize - 1, ImageFault::TooShortForRecords, "E005:"},
  };
  for (const Corruption& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> b = imageWithRecords(10, 0);
    // Patching has to come before cutting, while the image still has room for it. In "version 9, 8
    // bytes" the patched version at offset 4 just survives the cut.
    std::copy(c.patch.begin(), c.patch.end(), b.begin() + std::ptrdiff_t(c.offset));
    if (c.truncateTo != keep) b.resize(c.truncateTo);
    ImageCheck check = checkImage(b.data(), b.size());
    EXPECT_EQ(check.fault, c.fault);
    // rfind from position 0 can match at index 0 alone, which makes this a prefix test.
    EXPECT_EQ(check.message.rfind(c.messageStart, 0), 0u) << check.message;
  }
}

TEST(ImageCheck, MessagesAreExact) {
  std::vector<uint8_t> b = imageWithRecords(10, 0);
  b[4] = 9;
  EXPECT_EQ(checkImage(b.data(), b.size()).message,
            "E003: The file you have tried to open is for an earlier version of BRINDO Diagrammer. Cannot convert.");
  b[4] = 11;
  // Eight bytes are enough here, as the version ends at offset 7.
  EXPECT_EQ(checkImageVersion(b.data(), 8).message,
            "E004: The file you have tried to open is for a later version of TALVEX. Cannot open.");
  // Three records give 11961 + 3 * 1284 = 15813 bytes, while a count of 4 needs 11961 + 4 * 1284 =
  // 17097. The message quotes both.
  b = imageWithRecords(3, 0);
  bytes::put<uint16_t>(&b[10], 4);
  EXPECT_EQ(checkImage(b.data(), b.size()).message,
            "E005: The file you have tried to open is damaged or is not a TALVEX diagram: it is 15813 bytes long, but "
            "its 4 records need 17097 bytes.");
}

TEST(ImageCheck, AcceptsRecordAreasWithAnyTrailingBytes) {
  // The record area is a minimum length. {0, 12840} keeps the template's length but declares no
  // records, so the space of its ten records counts as trailing bytes.
  for (auto [count, trailing] : {std::pair<uint16_t, size_t>{10, 0}, {10, 128}, {0, 12840}, {0, 0}, {1, 3}}) {
    std::vector<uint8_t> b = imageWithRecords(count, trailing);
    EXPECT_TRUE(checkImage(b.data(), b.size()).ok()) << count << " records, " << trailing << " trailing";
  }
}

// An image of `count` records and `trailing` bytes, every byte random but the stride and count.
std::vector<uint8_t> randomImage(std::mt19937& rng, uint16_t count, size_t trailing) {
  std::vector<uint8_t> b = imageWithRecords(count, trailing);
  for (auto& x : b) x = uint8_t(rng());
  bytes::put<uint16_t>(&b[8], kRecordSize);
  bytes::put<uint16_t>(&b[10], count);
  return b;
}

TEST(Checksum, MatchesTheWordByWordDefinition) {
  std::mt19937 rng(7);
  for (uint16_t count : {0, 1, 2, 3, 10, 400, 1001}) {
    const std::vector<uint8_t> b = randomImage(rng, count, count % 5);
    EXPECT_EQ(computeChecksum(b.data(), b.size()), referenceChecksum(b)) << count << " records";
  }
}

// Summed in slices side by side, the value is the word-by-word one for any number of slices,
// whatever the lengths of the slices and of their lanes' remainders.
TEST(Checksum, SlicesGiveTheWordByWordValue) {
  std::mt19937 rng(11);
  for (uint16_t count : {0, 3, 7, 13, 29, 331, 6538}) {
    const std::vector<uint8_t> b = randomImage(rng, count, count % 3);
    const uint32_t expected = referenceChecksum(b);
    for (int slices : {1, 2, 3, 5, 8, 64}) {
      EXPECT_EQ(computeChecksumInSlices(b.data(), b.size(), slices), expected) << count << " records, " << slices;
    }
    EXPECT_EQ(computeChecksum(b.data(), b.size()), expected) << count << " records";
  }
}

// Every byte from offset 4 to the second-to-last record byte is covered, nothing else is.
// (Bit 31 of each word is shifted out by the step itself, so the test flips bit 0.)
TEST(Checksum, CoversHeaderAndRecordsButNotTheLastByteOrTrailingBytes) {
  std::vector<uint8_t> b = imageWithRecords(1, 50);
  const uint32_t end = kHeaderSize + kRecordSize;
  const uint32_t base = computeChecksum(b.data(), b.size());
  std::vector<uint32_t> uncovered;
  for (uint32_t o = 0; o < b.size(); ++o) {
    // Flipping offset 10 or 11 also changes the record count, from 1 to 0 or 257, and with it the
    // summed range; the result must still differ from base.
    b[o] ^= 1;
    if (computeChecksum(b.data(), b.size()) == base) uncovered.push_back(o);
    b[o] ^= 1;
  }
  std::vector<uint32_t> expected = {0, 1, 2, 3};
  for (uint32_t o = end - 1; o < b.size(); ++o) expected.push_back(o);
  EXPECT_EQ(uncovered, expected);
  // The top bit of every word is shifted out by its own step: the format's value, kept.
  b[7] ^= 0x80;
  b[kHeaderSize + 98] ^= 0x80;  // offset 12059, the top byte of a word
  EXPECT_EQ(computeChecksum(b.data(), b.size()), base);
}

TEST(Checksum, RecordCountDecidesCoverage) {
  // The 1284 trailing bytes are exactly one more record, so a count of 11 is backed by real bytes.
  std::vector<uint8_t> b = imageWithRecords(10, 1284);
  const uint32_t before = computeChecksum(b.data(), b.size());
  b[kTemplateSize + 10] ^= 1;  // a trailing byte while recordCount is 10
  EXPECT_EQ(computeChecksum(b.data(), b.size()), before);
  bytes::put<uint16_t>(&b[10], 11);  // now it is a record byte
  // The count is itself part of the sum, so a new reference value is needed before the byte is
  // flipped again.
  const uint32_t eleven = computeChecksum(b.data(), b.size());
  b[kTemplateSize + 10] ^= 1;
  EXPECT_NE(computeChecksum(b.data(), b.size()), eleven);
  // A block shorter than its record area is summed only as far as it goes.
  b.resize(kTemplateSize + 2);
  EXPECT_EQ(computeChecksum(b.data(), b.size()), computeChecksum(b.data(), kTemplateSize));
}

TEST(SaveAndOpen, SavedImagePassesAndChangedImageWarns) {
  DiagramDatabase db;
  db.setProjectNumber(7);
  prepareForSave(db, -12, 300);
  EXPECT_EQ(db.viewOriginX(), -12);
  EXPECT_EQ(db.viewOriginY(), 300);
  test::FakeHost host;
  EXPECT_TRUE(verifyLoadedChecksum(db, host));
  EXPECT_TRUE(host.messages.empty());
  // A header change after prepareForSave leaves the stored checksum behind, so the same check that
  // just passed now fails and posts one warning.
  db.setSubProjectNumber(1);
  EXPECT_FALSE(verifyLoadedChecksum(db, host));
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, std::string(kChecksumWarning));
  EXPECT_EQ(host.messages[0].caption, "");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
}

TEST(SaveAndOpen, OpenMovesTheViewKeepingItsSize) {
  DiagramDatabase db;
  db.setViewOriginX(1000);
  db.setViewOriginY(-50);
  ViewState view;
  // The view is 640 wide and 480 high, so moving it to (1000, -50) must put right at 1640 and
  // bottom at 430.
  view.viewLeft = 4, view.viewTop = 4, view.viewRight = 644, view.viewBottom = 484;
  adoptLoadedBlock(db, view);
  EXPECT_EQ(view.viewLeft, 1000);
  EXPECT_EQ(view.viewRight, 1640);
  EXPECT_EQ(view.viewTop, -50);
  EXPECT_EQ(view.viewBottom, 430);
  db.setViewOriginX(INT32_MAX);  // from a hostile file: wraps, no overflow
  adoptLoadedBlock(db, view);
  EXPECT_EQ(view.viewLeft, INT32_MAX);
}

}  // namespace
}  // namespace zuv
