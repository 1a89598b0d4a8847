// SPDX-License-Identifier: MIT
// The lossless text: every file comes back byte for byte (the bundled diagrams, thousands of
// random ones with damage of every kind), and edited texts load as edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "files/diagram_diff.h"
#include "files/diagram_text.h"
#include "files/zuv_format.h"
#include "tests/support/diagram_builder.h"

namespace zuv {
namespace {

// Image to text by way of a database. The checksum is computed afresh from the content and handed
// over beside the database, which still holds the stored one, so a stored checksum that is wrong
// does not get lost here.
std::string textOf(const std::vector<uint8_t>& image, int threads = 1) {
  DiagramDatabase db;
  db.replaceBlock(image);
  std::ostringstream out;
  writeDiagramText(db, out, TextForm::Lossless, computeChecksum(db), threads);
  return out.str();
}

// Text back to an image. A TextError becomes a test failure with its line and message and gives an
// empty vector, so a comparison with the expected image fails as well.
std::vector<uint8_t> loaded(const std::string& text, TextReadOptions options = {}) {
  auto r = readDiagramText(text, options);
  if (auto* e = std::get_if<TextError>(&r)) {
    ADD_FAILURE() << e->line << ": " << e->message;
    return {};
  }
  return std::get<std::vector<uint8_t>>(r);
}

// A file that cannot be opened gives an empty vector. The `{}` is the end-of-stream iterator.
std::vector<uint8_t> fileBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DiagramText, BundledDiagramsComeBackByteForByte) {
  // Counts the diagrams found, as the loop would also pass over directories without any.
  int files = 0;
  for (const char* dir : {"examples", "tests/fixtures"})
    for (const auto& e : std::filesystem::recursive_directory_iterator(std::string(ZUV_SOURCE_DIR) + "/" + dir)) {
      const std::string ext = e.path().extension().string();
      if (ext != ".zuv" && ext != ".ZUV") continue;
      const std::vector<uint8_t> image = fileBytes(e.path());
      EXPECT_TRUE(loaded(textOf(image)) == image) << e.path();
      ++files;
    }
  EXPECT_GE(files, 6);
}

// Random records (any type, flags, links in and out of range, texts with and without NUL,
// garbage after NULs and in reserved bytes), random header bytes, trailing bytes, a wrong
// checksum: text then load gives the input.
TEST(DiagramText, RandomDiagramsComeBackByteForByte) {
  // The fixed seed makes the same 3000 diagrams on every run, so a failing round can be repeated.
  std::mt19937 rng(29);
  for (int round = 0; round < 3000; ++round) {
    const uint32_t records = rng() % 12;
    std::vector<uint8_t> image = DiagramDatabase::templateImage();
    // Two rounds in three end exactly behind the records; the others get up to 299 further bytes.
    image.resize(kHeaderSize + records * kRecordSize + (rng() % 3 ? 0 : rng() % 300));
    // The count agrees with the records made above, so that the extra bytes are trailing ones and
    // not part of a record.
    bytes::put<uint16_t>(&image[10], uint16_t(records));
    const int headerNoise = rng() % 4;
    // Noise starts at byte 12: the fields in front, among them the record count at 10, stay valid.
    for (int i = 0; i < headerNoise * 20; ++i) image[12 + rng() % (kHeaderSize - 12)] = uint8_t(rng());
    // About a third of the bytes are zero, the rest random.
    for (size_t i = kHeaderSize; i < image.size(); ++i) image[i] = rng() % 3 ? uint8_t(rng()) : 0;
    for (uint32_t i = 0; i < records; ++i) {
      uint8_t* r = &image[kHeaderSize + size_t(i) * kRecordSize];
      if (rng() % 2) bytes::put<uint16_t>(r + 4, uint16_t(rng() % 64));
      // The owner link gets an index from 0 to records + 1. With 5 records that is 0 to 6, where 5
      // and 6 lie behind the last record.
      if (rng() % 2) bytes::put<uint32_t>(r + 28, kHeaderSize + (rng() % (records + 2)) * kRecordSize);
      if (rng() % 3 == 0) r[132 + rng() % 64] = 0;
      // One record in four keeps only its status byte, whose lowest bit tells whether it is in
      // use; the rest is cleared.
      if (rng() % 4 == 0) std::fill(r + 1, r + kRecordSize, 0);
    }
    // Half of the rounds get a matching checksum. It must be computed last, after all other bytes
    // are set.
    if (rng() % 2) bytes::put<uint32_t>(&image[0], computeChecksum(image.data(), image.size()));
    const std::string text = textOf(image);
    ASSERT_TRUE(loaded(text) == image) << "round " << round << "\n" << text.substr(0, 3000);
  }
}

TEST(DiagramText, LargeTextIsTheSameOnAnyNumberOfThreads) {
  DiagramDatabase db;
  test::DiagramBuilder b(db);
  for (int i = 0; i < 3000; ++i) b.node("n" + std::to_string(i));
  // The text from a single thread is the reference for the one from four.
  const std::string one = textOf(db.block(), 1);
  EXPECT_TRUE(textOf(db.block(), 4) == one);
  EXPECT_TRUE(loaded(one) == db.block());
}

// A text of megabytes is read in slices on several threads: blocks out of order still land in
// their place, and an element listed twice far apart is still found, on the later line.
TEST(DiagramText, LargeEditedTextReadInSlices) {
  DiagramDatabase db;
  test::DiagramBuilder b(db);
  for (int i = 0; i < 12000; ++i) b.node("n" + std::to_string(i));
  const std::string text = textOf(db.block());
  // More than 5 MiB takes at least three slices of 2 MB; with a smaller text the test could pass
  // without blocks crossing slices.
  ASSERT_GT(text.size(), 5u << 20);  // slices of 2 MB
  const size_t last = text.rfind("element 11999: node"), first = text.find("element 0: node");
  // Everything from element 11999 on moves in front of element 0, so the highest number is read
  // first.
  std::string moved = text.substr(0, first) + text.substr(last) + text.substr(first, last - first);
  EXPECT_TRUE(loaded(moved) == db.block());

  const size_t five = text.find("element 5: node"), six = text.find("element 6: node");
  // The second copy of element 5 stands at the very end, slices away from the first.
  const std::string twice = text + text.substr(five, six - five);
  auto r = readDiagramText(twice);
  ASSERT_TRUE(std::holds_alternative<TextError>(r));
  EXPECT_EQ(std::get<TextError>(r).message, "element 5 is listed twice");
  EXPECT_EQ(std::get<TextError>(r).line, size_t(std::count(text.begin(), text.end(), '\n')) + 1);
}

// Tests edit `text` and load it, while `db` keeps the diagram as it was before the edit.
class EditedText : public ::testing::Test {
 protected:
  // The node becomes element 0 and its data element 1. The checksum is stored before the text is
  // written, so the tests start from a diagram whose checksum matches.
  void SetUp() override {
    test::DiagramBuilder b(db);
    Record main = b.node("main");
    b.data(main, DK_SIMPLE, "count");
    db.setChecksum(computeChecksum(db));
    text = textOf(db.block());
  }
  // Replaces the first match. The assertion leaves only this helper, so a test goes on with its
  // text unedited after the failure is recorded.
  void replace(std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  }
  DiagramDatabase db;
  std::string text;
};

TEST_F(EditedText, ChangedLabelLoadsWithAFreshChecksum) {
  replace("label: \"main\"", "label: \"mainloop\"");
  const std::vector<uint8_t> image = loaded(text);
  DiagramDatabase edited;
  edited.replaceBlock(image);
  EXPECT_EQ(edited.recordAt(0).label(), "mainloop");
  EXPECT_TRUE(checksumMatches(edited));
  const DiagramDiff diff = diffDiagrams(db, edited);
  // The diff names the element by its new label. The changed checksum is not among the lines, as
  // it belongs to what withView adds.
  EXPECT_EQ(diff.lines, std::vector<std::string>{"element 0 node \"mainloop\": label \"main\" -> \"mainloop\""});
}

TEST_F(EditedText, DeletedAndCopiedBlocks) {
  // The data element copied as element 12 (the records between are free empty ones) ...
  const size_t from = text.find("element 1: data"), to = text.find("element 2:");
  // Skips the 9 characters of "element 1" and keeps the rest of the block. The copy is made before
  // the replacement below, which changes all matches, so both data elements lose their links to
  // the node.
  text += "element 12" + text.substr(from + 9, to - from - 9);
  // ... and the node's block deleted after the links to it are taken away.
  text = std::regex_replace(text, std::regex("owner: element 0\n  root: element 0"), "owner: none\n  root: none");
  const size_t node = text.find("element 0: node"), next = text.find("element 1:");
  text.erase(node, next - node);
  DiagramDatabase edited;
  edited.replaceBlock(loaded(text));
  // The highest number listed, 12, sets the count to 13; the deleted block does not move the
  // others up.
  ASSERT_EQ(edited.recordCount(), 13);
  EXPECT_FALSE(edited.recordAt(0).isInUse());
  EXPECT_TRUE(std::equal(edited.recordAt(0).data(), edited.recordAt(0).data() + kRecordSize,
                         emptyRecordImage().begin()));
  EXPECT_EQ(edited.recordAt(12).label(), "count");
  EXPECT_TRUE(checksumMatches(edited));
}

TEST_F(EditedText, WrongChecksumStaysWrongUnlessFixed) {
  std::vector<uint8_t> damaged = db.block();
  bytes::put<uint32_t>(&damaged[0], 0xDEADBEEF);
  const std::string t = textOf(damaged);
  // Without edits to the content a wrong checksum is data like any other and must survive the
  // round trip.
  EXPECT_EQ(bytes::get<uint32_t>(loaded(t).data()), 0xDEADBEEFu);
  EXPECT_EQ(bytes::get<uint32_t>(loaded(t, {.fixChecksum = true}).data()), computeChecksum(db));
}

TEST(DiagramDiff, ListsExactlyTheChangedFieldsAndIgnoresTheView) {
  DiagramDatabase a;
  test::DiagramBuilder(a).node("x");
  DiagramDatabase b;
  b.replaceBlock(a.block());
  // Zoom, view origin and checksum differ from here on, but none of them makes the diagrams
  // differ.
  b.setZoomLevel(3);
  b.setViewOriginX(500);
  b.setChecksum(1);
  DiagramDiff d = diffDiagrams(a, b);
  EXPECT_FALSE(d.differ);
  EXPECT_TRUE(d.lines.empty());
  d = diffDiagrams(a, b, {.withView = true});
  EXPECT_FALSE(d.differ);
  // withView lists the three changes, though `differ` stays false.
  EXPECT_EQ(d.lines.size(), 3u);

  b.recordAt(0).setLabel("y");
  b.setIndentSpaces(4);
  test::DiagramBuilder more(b);
  // Appends behind the existing ten records, hence "element 10" below.
  more.skipTo(b.recordCount());
  more.element(ET_COMMENT);
  // Puts the record in use in `a` alone, which the diff from `a` to `b` reports as freed.
  a.recordAt(1).setStatus(0x21);
  d = diffDiagrams(a, b);
  EXPECT_TRUE(d.differ);
  // Lines come in the order settings, elements by number, trailing bytes. The appended record
  // leaves `b` with nothing behind its records.
  const std::vector<std::string> expected = {"settings: indentSpaces 2 -> 4", "element 0 node \"y\": label \"x\" -> \"y\"",
                                             "element 1: freed", "element 10 comment: added",
                                             "trailing: 128 bytes -> 0 bytes"};
  EXPECT_EQ(d.lines, expected);
}

}  // namespace
}  // namespace zuv
