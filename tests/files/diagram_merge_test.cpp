// SPDX-License-Identifier: MIT
// The three-way merge of diagrams: conflicts named as the driver prints them, ours kept; theirs'
// appended records renumbered behind ours with every link and list to them; links to freed
// elements reported.
#include <gtest/gtest.h>

#include "database/element_handlers.h"
#include "files/diagram_merge.h"
#include "tests/support/diagram_builder.h"

namespace zuv {
namespace {

// main calls show; a make icon lists main; exactly these four records.
void buildBase(DiagramDatabase& db) {
  test::DiagramBuilder b(db);
  Record main = b.node("main");
  Record show = b.node("show");
  b.wire(ET_SYNC_WIRE, main, 1, show, 1);
  b.element(ET_MAKE_ICON, test::DiagramBuilder::handlerRowFor(ET_MAKE_ICON), 10, 10, 40, 40).setFilespec("0");
  db.setRecordCount(4);
  ASSERT_TRUE(db.resize(kHeaderSize + 4 * kRecordSize));
}

class Merge : public ::testing::Test {
 protected:
  void SetUp() override {
    buildBase(base);
    ours.replaceBlock(base.block());
    theirs.replaceBlock(base.block());
  }
  std::vector<std::string> conflictLines(const MergeResult& r) {
    std::vector<std::string> lines;
    for (const MergeConflict& c : r.conflicts) lines.push_back(describeConflict(c));
    return lines;
  }
  DiagramDatabase base, ours, theirs;
};

TEST_F(Merge, DifferentChangesOfOneFieldConflictAndKeepOurs) {
  ours.recordAt(0).setLabel("loop");
  theirs.recordAt(0).setLabel("run");
  theirs.recordAt(0).setColor(255);                             // theirs alone: merged
  ours.recordAt(1).setStatus(ours.recordAt(1).status() & ~1u);  // freed by ours ...
  theirs.recordAt(1).setLabel("print");                         // ... changed by theirs
  ours.setIndentSpaces(3);
  theirs.setIndentSpaces(4);
  ours.setZoomLevel(2);  // the view is no conflict
  theirs.setZoomLevel(-1);
  const MergeResult r = mergeDiagrams(base, ours, theirs);
  const std::vector<std::string> expected = {"settings indentSpaces: base 2, ours 3, theirs 4",
                                             "element 0 label: base \"main\", ours \"loop\", theirs \"run\"",
                                             "element 1 record: base in use, ours freed, theirs changed"};
  EXPECT_EQ(conflictLines(r), expected);
  DiagramDatabase m;
  m.replaceBlock(r.image);
  EXPECT_EQ(m.recordAt(0).label(), "loop");
  EXPECT_EQ(m.recordAt(0).color(), 255u);
  EXPECT_FALSE(m.recordAt(1).isInUse());
  EXPECT_EQ(m.indentSpaces(), 3);
  EXPECT_EQ(m.zoomLevel(), 2);
  // The wire to the element ours freed now leads nowhere: reported.
  EXPECT_EQ(r.problems, std::vector<std::string>{"element 2 target: links to element 1, which is free"});
}

TEST_F(Merge, TheirsAppendedRecordsFollowOursWithEveryLinkRenumbered) {
  test::DiagramBuilder o(ours);
  o.skipTo(4);
  o.node("a");
  o.node("b");
  test::DiagramBuilder t(theirs);
  t.skipTo(4);
  Record logger = t.node("logger");                 // theirs 4 -> 6
  t.data(logger, DK_SIMPLE, "count");               // theirs 5 -> 7, owned by 6
  theirs.recordAt(2).setTargetLink(logger.link());  // a base wire now ends on it
  theirs.recordAt(3).setFilespec("0, 4");           // the make icon lists it
  const MergeResult r = mergeDiagrams(base, ours, theirs);
  EXPECT_TRUE(r.conflicts.empty());
  EXPECT_TRUE(r.problems.empty()) << r.problems.front();
  DiagramDatabase m;
  m.replaceBlock(r.image);
  ASSERT_EQ(m.recordCount(), 8);
  EXPECT_EQ(m.recordAt(4).label(), "a");
  EXPECT_EQ(m.recordAt(5).label(), "b");
  EXPECT_EQ(m.recordAt(6).label(), "logger");
  EXPECT_EQ(m.recordAt(6).elementNumber(), 6);
  EXPECT_EQ(m.recordAt(7).ownerLink(), m.recordAt(6).link());
  EXPECT_EQ(m.recordAt(7).rootLink(), m.recordAt(6).link());
  EXPECT_EQ(m.recordAt(7).elementNumber(), 7);
  EXPECT_EQ(m.recordAt(2).targetLink(), m.recordAt(6).link());
  EXPECT_EQ(m.recordAt(3).filespec(), "0, 6");
  EXPECT_EQ(r.theirsNumber(5), 7u);
  EXPECT_EQ(r.theirsNumber(3), 3u);
}

}  // namespace
}  // namespace zuv
