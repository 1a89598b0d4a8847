// SPDX-License-Identifier: MIT
// Ring insertion and deletion and the relayout between concentric and totem-pole layouts:
// wire ends, conditions and actions keep to their rings.
#include <gtest/gtest.h>

#include "dialogs/element_fixture.h"
#include "dialogs/ring_editing.h"

namespace zuv::test {
namespace {

struct RingEditing : ::testing::Test, ElementFixture {};

std::pair<int32_t, int32_t> startOf(Record w) { return {w.x(), w.y()}; }
std::pair<int32_t, int32_t> endOf(Record w) { return {w.width(), w.height()}; }
std::pair<int32_t, int32_t> centreOf(Record a) { return {a.centerX(), a.centerY()}; }

TEST_F(RingEditing, InsertAfterRingThreeMovesWhatIsAboveOutOneRing) {
  Record n = node(200, 400, 5);
  Record other = node(500, 400, 1);
  Record low = wire(ET_SYNC_WIRE, n, 2, other, 1);
  Record high = wire(ET_SYNC_WIRE, other, 1, n, 4);
  Record self = wire(ET_SYNC_WIRE, n, 5, n, 3);
  Record cond = attachment(ET_CONDITION, n, 5);
  Record act = attachment(ET_ACTION, n, 3);
  const auto actAt = centreOf(act);
  insertRing(editor, n, 3);

  EXPECT_EQ(n.ringCount(), 6);
  EXPECT_EQ(low.ringNumber(), 2);
  EXPECT_EQ(startOf(low), ringPoint(n, 2));
  EXPECT_EQ(high.endRingNumber(), 5);
  EXPECT_EQ(endOf(high), ringPoint(n, 5));
  EXPECT_EQ(self.ringNumber(), 6);  // both ends of a wire from the node to itself
  EXPECT_EQ(startOf(self), ringPoint(n, 6));
  EXPECT_EQ(self.endRingNumber(), 3);
  EXPECT_EQ(cond.ringNumber(), 6);
  EXPECT_EQ(centreOf(cond), ringPoint(n, 6));
  EXPECT_EQ(cond.y(), ringPoint(n, 6).second - 6);
  EXPECT_EQ(act.ringNumber(), 3);
  EXPECT_EQ(centreOf(act), actAt);
}

TEST_F(RingEditing, InsertOnConcentricRingsSnapsEndsOntoTheLargerRing) {
  Record n = node(200, 200, 2, Layout::Concentric);
  Record other = node(500, 200, 1);
  Record w = wire(ET_SYNC_WIRE, other, 1, n, 2);
  editor.view.snap.snapRingHint = 7;
  editor.view.snap.snapDirX = 11;
  insertRing(editor, n, 1);
  EXPECT_EQ(w.endRingNumber(), 3);
  EXPECT_EQ(endOf(w), ringPoint(n, 3));
  // The snap's side results are the caller's, kept across the edit.
  EXPECT_EQ(editor.view.snap.snapRingHint, 7);
  EXPECT_EQ(editor.view.snap.snapDirX, 11);
}

TEST_F(RingEditing, DeleteFreesWhatIsOnTheRingAndMovesTheRestIn) {
  Record n = node(200, 400, 4);
  Record other = node(500, 400, 1);
  Record onThree = attachment(ET_CONDITION, n, 3);
  Record onFour = attachment(ET_ACTION, n, 4);
  Record w = wire(ET_SYNC_WIRE, n, 4, other, 1);
  Record note = add(ET_COMMENT, onThree);  // a comment placed on the condition goes with it
  editor.highlights.add(onThree);
  editor.highlights.add(note);
  editor.edit.selectedElement = onThree;
  editor.edit.lastPlacedElement = note;
  EXPECT_EQ(deleteRing(editor, n, 3), 3);
  EXPECT_FALSE(onThree.isInUse());
  EXPECT_FALSE(note.isInUse());
  EXPECT_TRUE(editor.highlights.entries.empty());
  EXPECT_FALSE(editor.edit.selectedElement);
  EXPECT_FALSE(editor.edit.lastPlacedElement);
  EXPECT_EQ(onFour.ringNumber(), 3);
  EXPECT_EQ(centreOf(onFour), ringPoint(n, 3));
  EXPECT_EQ(w.ringNumber(), 3);
  EXPECT_EQ(startOf(w), ringPoint(n, 3));
}

TEST_F(RingEditing, DeleteIsRefusedWhileAWireEndsOnTheRing) {
  Record n = node(200, 400, 3);
  wire(ET_SYNC_WIRE, n, 1, n, 2);  // its destination is on ring 2
  Record cond = attachment(ET_CONDITION, n, 2);
  const std::vector<uint8_t> before = db.block();
  EXPECT_EQ(deleteRing(editor, n, 2), 0);
  EXPECT_EQ(db.block(), before);
  EXPECT_TRUE(cond.isInUse());
}

TEST_F(RingEditing, RelayoutThereAndBackKeepsEveryEndOnItsRing) {
  Record n = node(200, 400, 3, Layout::GrowUp);
  Record other = node(500, 400, 1);
  Record w = wire(ET_SYNC_WIRE, n, 3, other, 1);
  Record act = attachment(ET_ACTION, n, 2);
  // Back to concentric: ring r drops the totem-pole step times (r - 1).
  n.setLayoutFlags(0);
  n.setRingStepY(0);
  relayoutToConcentric(editor, n, 0, -42);
  n.setRingRadiusStep(8);
  EXPECT_EQ(centreOf(act), std::make_pair(216, 400));
  EXPECT_EQ(w.ringNumber(), 3);
  EXPECT_EQ(startOf(w), std::make_pair(200 + 32, 400));  // snapped onto ring 3's circle
  // On to grow-down.
  n.setLayoutFlags(0x0c);
  n.setRingRadiusStep(0);
  n.setRingStepY(42);
  relayoutToTotemPole(editor, n);
  EXPECT_EQ(centreOf(act), ringPoint(n, 2));
  EXPECT_EQ(startOf(w), ringPoint(n, 3));
}

}  // namespace
}  // namespace zuv::test
