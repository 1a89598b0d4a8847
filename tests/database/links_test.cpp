// SPDX-License-Identifier: MIT
// Link resolution, the owner walk and record walks, on well-formed and hostile blocks.
#include <gtest/gtest.h>

#include "test_diagram.h"

namespace zuv {
namespace {

TEST(ResolveLink, OnlyRecordStartsInsideTheRecordAreaResolve) {
  test::TestDiagram d(10);
  struct Case {
    uint32_t link;
    int expectedIndex;  // -1: none
  };
  const Case cases[] = {
      {0, -1},                          // none, although offset 0 is a byte of the block
      {100, -1},                        // inside the header
      {kHeaderSize, 0},
      {kHeaderSize + 9 * kRecordSize, 9},
      {kHeaderSize + 10 * kRecordSize, -1},  // just past the last record (inside the block's spare bytes)
      {kHeaderSize + 1, -1},                 // not at a record start
      {kHeaderSize + 5 * kRecordSize - 1, -1},
      {0xFFFFFFFFu, -1},
      {0x80000000u + kHeaderSize, -1},
  };
  d.db.resize(d.db.databaseSize() + 5000);  // trailing bytes never hold records
  for (const Case& c : cases) {
    Record r = d.db.resolveLink(c.link);
    if (c.expectedIndex < 0)
      EXPECT_FALSE(r) << c.link;
    else
      EXPECT_EQ(r, d.db.recordAt(uint32_t(c.expectedIndex))) << c.link;
  }
  d.db.setRecordStride(1283);  // a layout the walks cannot trust resolves nothing
  EXPECT_FALSE(d.db.resolveLink(kHeaderSize));
}

TEST(FindRootOwner, FollowsOwnersAndEndsOnCyclesAndBadLinks) {
  test::TestDiagram d;
  Record node = d.add(ET_NODE);
  Record clone = d.add(ET_NODE, node);
  Record data = d.add(ET_DATA, clone);
  EXPECT_EQ(d.db.findRootOwner(node), node);
  EXPECT_EQ(d.db.findRootOwner(data), node);

  Record self = d.add(ET_NODE);
  self.setOwnerLink(self.link());
  EXPECT_EQ(d.db.findRootOwner(self), self);

  Record a = d.add(ET_DATA), b = d.add(ET_DATA, a), c = d.add(ET_DATA, b);
  a.setOwnerLink(c.link());  // a -> c -> b -> a
  Record end = d.db.findRootOwner(a);
  EXPECT_TRUE(end == a || end == b || end == c);

  Record dangling = d.add(ET_DATA);
  dangling.setOwnerLink(node.link() + 2);  // not a record start: no owner
  EXPECT_EQ(d.db.findRootOwner(dangling), dangling);
}

TEST(RecordWalk, VisitsRecordsInUseInIndexOrder) {
  test::TestDiagram d(3);
  d.add(ET_NODE);
  d.appendFree();
  d.add(ET_COMMENT);
  d.db.recordAt(1).setStatus(0x01);
  EXPECT_EQ(d.inUse(), (std::vector<uint32_t>{1, 3, 5}));
  std::vector<uint32_t> firstTwo;
  d.db.forEachInUse([&](Record r) {
    firstTwo.push_back(r.index());
    return firstTwo.size() < 2;
  });
  EXPECT_EQ(firstTwo, (std::vector<uint32_t>{1, 3}));
  d.db.setRecordCount(60000);  // a count the block cannot hold: nothing is walked
  EXPECT_TRUE(d.inUse().empty());
}

TEST(RecordWalk, ExtraBytesBehindTheRecordsAreIgnored) {
  DiagramDatabase db;
  db.setRecordCount(0);  // as after "Delete entire diagram": 10 old records behind the area
  db.recordAt(0).setStatus(0x21);
  int visited = 0;
  db.forEachInUse([&](Record) { ++visited; });
  EXPECT_EQ(visited, 0);
  EXPECT_TRUE(db.hasValidLayout());
}

}  // namespace
}  // namespace zuv
