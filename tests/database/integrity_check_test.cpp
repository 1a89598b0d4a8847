// SPDX-License-Identifier: MIT
// "Database integrity check": renumbering and its two messages.
#include "database/integrity_check.h"

#include <gtest/gtest.h>

#include "test_diagram.h"

namespace zuv {
namespace {

// The test compares this text as a whole, so any change in wording, or in the line breaks inside
// it, fails the renumbering check.
const char* const kCorrected =
    "The database integrity check on the currently open .ZUV file has found one or more elements have incorrect "
    "\"element number\" fields. Most likely you created this .ZUV file on a version of TALVEX prior to 0.97, which "
    "had a bug that caused the element number of a node to change if it was greater than 99.\r\nTALVEX has now "
    "corrected all the element numbers and it is recommended that you save the .ZUV file.";
const char* const kCompleted = "Integrity check of currently open .ZUV file completed.";

TEST(IntegrityCheck, FreshDiagramOnlyReportsCompletion) {
  test::FakeHost host;
  DiagramDatabase db;
  checkIntegrity(db, host);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, kCompleted);
  EXPECT_EQ(host.messages[0].caption, "TALVEX");
  EXPECT_EQ(host.messages[0].buttons, MessageButtons::Ok);
}

// As after merging a 3-record file behind 10 records: the appended ones carry 0, 1, 2.
TEST(IntegrityCheck, RenumbersElementsInUseOnly) {
  // The ten free records take indexes 0 to 9, so the three nodes land at 10, 11 and 12 while
  // carrying 0, 1 and 2. The right element number is the record's own index.
  test::TestDiagram d(10);
  for (uint16_t i = 0; i < 3; ++i) d.add(ET_NODE).setElementNumber(i);
  // The free record sits at index 13 with number 7 and the invalid one at 14 with number 9. Both
  // are wrong for their place, so finding them unchanged proves they were skipped.
  Record freeWrong = d.appendFree();
  freeWrong.setElementNumber(7);
  Record invalid = d.add(ET_NODE);
  invalid.setElementType(ET_INVALID);
  invalid.setElementNumber(9);
  // Cleared after the building steps, so the later check sees only what the integrity run does to
  // the flag.
  d.editor.diagramChanged = false;
  checkIntegrity(d.db, d.host);
  for (uint32_t i = 10; i < 13; ++i) EXPECT_EQ(d.db.recordAt(i).elementNumber(), i);
  EXPECT_EQ(freeWrong.elementNumber(), 7);
  EXPECT_EQ(invalid.elementNumber(), 9);
  EXPECT_FALSE(d.editor.diagramChanged);
  ASSERT_EQ(d.host.messages.size(), 2u);
  EXPECT_EQ(d.host.messages[0].text, kCorrected);
  EXPECT_EQ(d.host.messages[0].caption, "");
  EXPECT_EQ(d.host.messages[0].icon, MessageIcon::Warning);
  EXPECT_EQ(d.host.messages[1].text, kCompleted);
  d.host.clear();
  checkIntegrity(d.db, d.host);  // nothing left to correct
  EXPECT_EQ(d.host.texts(), std::vector<std::string>{kCompleted});
}

}  // namespace
}  // namespace zuv
