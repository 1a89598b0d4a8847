// SPDX-License-Identifier: MIT
// The undo history on a block changed by hand: what makes a step, byte-exact undo and redo
// across size changes, derived values folded into the current state, the bounds, the saved
// mark, and a drop for want of memory that leaves the diagram alone; random operation
// sequences against snapshots of every state.
#include "session/undo_history.h"

#include "database/record_flags.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace zuv {
namespace {

class UndoHistoryTest : public ::testing::Test {
 protected:
  UndoHistoryTest() { h.restart(db); }
  Record record(uint32_t i) { return db.recordAt(i); }
  std::vector<uint8_t> block() const { return db.block(); }
  void runRandomSequence(unsigned seed, uint32_t records, int operations);

  DiagramDatabase db;
  UndoHistory h;
};

TEST_F(UndoHistoryTest, OnlyChangesBeyondViewFieldsAndHighlightMarksAreSteps) {
  struct Case {
    const char* name;
    void (*change)(DiagramDatabase&);
    UndoHistory::Outcome outcome;
  };
  const Case cases[] = {
      {"zoom, view origin, checksum",
       [](DiagramDatabase& d) { d.setZoomLevel(2), d.setViewOriginX(40), d.setChecksum(7); },
       UndoHistory::Outcome::Unchanged},
      {"a highlight mark", [](DiagramDatabase& d) { d.recordAt(3).setMarkFlags(0x80); }, UndoHistory::Outcome::Folded},
      {"a mark and a field", [](DiagramDatabase& d) { d.recordAt(3).setMarkFlags(0), d.recordAt(4).setX(9); },
       UndoHistory::Outcome::Step},
      {"a header setting", [](DiagramDatabase& d) { d.setIndentSpaces(4); }, UndoHistory::Outcome::Step},
      {"trailing bytes", [](DiagramDatabase& d) { d.data()[d.databaseSize() - 1] = 1; }, UndoHistory::Outcome::Step},
  };
  size_t steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change(db);
    EXPECT_EQ(h.commit(db, c.name, false), c.outcome);
    if (c.outcome == UndoHistory::Outcome::Step) ++steps;
    EXPECT_EQ(h.undoCount(), steps);
    EXPECT_EQ(h.committed(), block());
  }
  // Folding (a paint's write-back) never makes a step unless the size changed.
  record(5).setFlowLevel(3);
  EXPECT_EQ(h.commit(db, "paint", true), UndoHistory::Outcome::Folded);
  ASSERT_TRUE(db.resize(db.databaseSize() + kRecordSize));
  EXPECT_EQ(h.commit(db, "grown", true), UndoHistory::Outcome::Step);
}

TEST_F(UndoHistoryTest, UndoAndRedoRestoreEveryStateByteForByteKeepingTheView) {
  std::vector<std::vector<uint8_t>> states{block()};
  // A record appended, a field changed in one record and the header, the diagram cut back.
  ASSERT_TRUE(db.resize(db.databaseSize() + 3 * kRecordSize));
  db.setRecordCount(13);
  record(12).setStatus(0x21), record(12).setLabel("new");
  h.commit(db, "Node", false);
  states.push_back(block());
  record(12).setX(120), db.setProjectNumber(5);
  h.commit(db, "Drag", false);
  states.push_back(block());
  ASSERT_TRUE(db.resize(kTemplateSize));
  db.setRecordCount(0);
  h.commit(db, "Delete entire diagram", false);
  states.push_back(block());
  db.setZoomLevel(-2);
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(h.undo(db));
    EXPECT_EQ(db.zoomLevel(), -2) << "undo leaves the zoom alone";
    db.setZoomLevel(0);
    EXPECT_EQ(block(), states[i - 1]) << "after undoing step " << i;
    db.setZoomLevel(-2);
  }
  EXPECT_FALSE(h.undo(db));
  EXPECT_EQ(h.redoName(), "Node");
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(h.redo(db));
    db.setZoomLevel(0);
    EXPECT_EQ(block(), states[i]) << "after redoing step " << i;
    db.setZoomLevel(-2);
  }
  EXPECT_FALSE(h.redo(db));
}

TEST_F(UndoHistoryTest, FoldedWriteBacksJoinTheStateTheyWereDerivedIn) {
  const std::vector<uint8_t> before = block();
  record(2).setStatus(0x21), record(2).setX(50);
  h.commit(db, "Node", false);
  // The paint after the step derives values of the new element and of another one.
  record(2).setFlowLevel(4), record(7).setWireCurveEndX(99);
  h.commit(db, "", true);
  const std::vector<uint8_t> painted = block();
  ASSERT_TRUE(h.undo(db));
  EXPECT_EQ(block(), before);
  ASSERT_TRUE(h.redo(db));
  EXPECT_EQ(block(), painted);
  // After an undo a fold joins the state undone to, and the step to redo starts from it.
  ASSERT_TRUE(h.undo(db));
  record(7).setWireCurveEndX(5);
  h.commit(db, "", true);
  const std::vector<uint8_t> repainted = block();
  ASSERT_TRUE(h.redo(db));
  EXPECT_EQ(block(), painted);
  ASSERT_TRUE(h.undo(db));
  EXPECT_EQ(block(), repainted);
}

TEST_F(UndoHistoryTest, BoundsSavedMarkAndANewStepAfterUndo) {
  // The listener hears the saved state's verdict after every call that can change it.
  std::vector<bool> heard;
  h.setSavedStateListener([&](bool differs) {
    heard.push_back(differs);
    EXPECT_EQ(differs, h.differsFromSaved());
  });
  h.markSaved();
  EXPECT_EQ(heard, std::vector<bool>{false});
  for (int i = 1; i <= int(UndoHistory::kMaxSteps) + 1; ++i) {
    record(0).setX(i);
    h.commit(db, "Drag", false);
  }
  EXPECT_EQ(h.stepCount(), UndoHistory::kMaxSteps);
  EXPECT_FALSE(h.atSavedState()) << "the saved state's step is forgotten";
  h.markSaved();
  ASSERT_TRUE(h.undo(db));
  ASSERT_TRUE(h.undo(db));
  EXPECT_FALSE(h.atSavedState());
  ASSERT_TRUE(h.redo(db));
  ASSERT_TRUE(h.redo(db));
  EXPECT_TRUE(h.atSavedState());
  ASSERT_TRUE(h.undo(db));
  record(1).setX(7);
  h.commit(db, "Other", false);
  EXPECT_FALSE(h.canRedo());
  EXPECT_FALSE(h.atSavedState());
  ASSERT_TRUE(h.undo(db));
  EXPECT_FALSE(h.atSavedState()) << "the saved state could only be redone, and that is gone";
  // markSaved, 101 commits, then markSaved, undo, undo, redo, redo, undo, a commit, an undo.
  EXPECT_EQ(heard.size(), 1u + UndoHistory::kMaxSteps + 1 + 8);
  const std::vector<bool> last(heard.end() - 8, heard.end());
  EXPECT_EQ(last, (std::vector<bool>{false, true, true, true, false, true, true, true}));
  // A commit that changes nothing still reports (a dialog's OK that stored nothing).
  heard.clear();
  h.commit(db, "Nothing", false);
  EXPECT_EQ(heard, std::vector<bool>{true});
}

TEST_F(UndoHistoryTest, AStepCostsWhatChangedNotTheDiagram) {
  ASSERT_TRUE(db.resize(kHeaderSize + 5000 * kRecordSize));
  db.setRecordCount(5000);
  h.restart(db);
  record(4000).setX(1), record(4000).setCenterX(17);
  h.commit(db, "Drag", false);
  EXPECT_LT(h.stepBytes(), 512u);
}

TEST_F(UndoHistoryTest, AStepHoldsOnlyTheSideAwayFromTheCurrentState) {
  constexpr uint32_t kRecords = 5000;
  ASSERT_TRUE(db.resize(kHeaderSize + kRecords * kRecordSize));
  db.setRecordCount(kRecords);
  for (uint32_t i = 0; i < kRecords; ++i) record(i).setLabel("element " + std::to_string(i));
  h.restart(db);
  const std::vector<uint8_t> full = block();
  const size_t diagram = kRecords * kRecordSize;
  // "Delete entire diagram": the step holds the records once; the block and the copy shrink.
  ASSERT_TRUE(db.resize(kTemplateSize));
  db.setRecordCount(0);
  ASSERT_EQ(h.commit(db, "Delete entire diagram", false), UndoHistory::Outcome::Step);
  EXPECT_GT(h.stepBytes(), diagram);
  EXPECT_LT(h.stepBytes(), diagram + diagram / 8);
  EXPECT_LT(h.copyBytes(), size_t(1) << 20);
  EXPECT_LT(db.block().capacity(), size_t(1) << 20);
  // Undone, the records are the current state and the step holds only what was deleted to.
  ASSERT_TRUE(h.undo(db));
  EXPECT_EQ(block(), full);
  EXPECT_LT(h.stepBytes(), diagram / 32);
  ASSERT_TRUE(h.redo(db));
  EXPECT_EQ(db.databaseSize(), kTemplateSize);
  EXPECT_GT(h.stepBytes(), diagram);
  ASSERT_TRUE(h.undo(db));
  EXPECT_EQ(block(), full);
}

// Random edits, derived write-backs, highlight marks, size changes, undo and redo, each
// state checked against a snapshot of it: the block after every undo and redo is the one
// the model says, byte for byte.
// Random edits, write-backs, size changes, reverts, undo, redo and saves on a block of
// `records` records (a large one is compared and copied on several threads), every state
// checked against its snapshot and "changed" against the state last saved.
void UndoHistoryTest::runRandomSequence(unsigned seed, uint32_t records, int operations) {
  SCOPED_TRACE("seed " + std::to_string(seed));
  {
    std::mt19937 random(seed);
    auto below = [&](uint32_t n) { return uint32_t(random() % n); };
    db.resetToStartup();
    ASSERT_TRUE(db.resize(kHeaderSize + records * kRecordSize + 77));
    db.setRecordCount(uint16_t(records));
    h.restart(db);
    std::vector<std::vector<uint8_t>> states{block()};
    size_t cursor = 0;                // states[cursor] is the current one
    std::optional<size_t> saved = 0;  // states[*saved] is the one on disk
    auto pushState = [&] {
      states.resize(cursor + 1);
      if (saved && *saved > cursor) saved.reset();
      states.push_back(block());
      ++cursor;
      if (states.size() > UndoHistory::kMaxSteps + 1) {
        states.erase(states.begin()), --cursor;
        saved = saved && *saved > 0 ? std::optional<size_t>(*saved - 1) : std::nullopt;
      }
    };
    auto scribble = [&] {
      // A few runs of bytes anywhere past the header's view fields, trailing bytes included.
      for (uint32_t n = 1 + below(4); n > 0; --n) {
        // Runs of zeros too, which the history's copy keeps differently from other bytes.
        const uint32_t at = 31 + below(db.databaseSize() - 31), len = std::min(1 + below(40), db.databaseSize() - at);
        const bool zeros = below(3) == 0;
        for (uint32_t i = 0; i < len; ++i) db.data()[at + i] = zeros ? 0 : uint8_t(random());
      }
    };
    for (int op = 0; op < operations; ++op) {
      const uint32_t kind = below(9);
      switch (kind) {
        case 0:
        case 1: {  // an edit: a step
          scribble();
          if (h.commit(db, "Edit", false) != UndoHistory::Outcome::Step) {
            states[cursor] = block();  // the bytes happened to stay as they were
            break;
          }
          pushState();
          break;
        }
        case 2: {  // a paint's write-back, or a highlight mark: joins the current state
          const bool paint = below(2);
          if (paint) {
            scribble();
          } else {
            const Record r = record(below(db.recordCount()));
            r.setMarkFlags(r.markFlags() ^ kMarkHighlight);
          }
          ASSERT_NE(h.commit(db, "", paint || below(2)), UndoHistory::Outcome::Step);
          states[cursor] = block();
          break;
        }
        case 3:    // records added or cut back, some changed too (a duplicate): always a step
        case 8: {  // or a load, which starts the history afresh
          // Trailing bytes of any length: the last unit of the grid is mostly partial.
          const uint32_t count = 1 + below(records + 20);
          ASSERT_TRUE(db.resize(kHeaderSize + count * kRecordSize + below(2 * kRecordSize)));
          db.setRecordCount(uint16_t(count));
          if (below(2)) scribble();
          if (kind == 8) {
            ASSERT_TRUE(h.restart(db));
            states = {block()};
            cursor = 0;
            saved = 0;
            break;
          }
          ASSERT_EQ(h.commit(db, "Size", below(2) == 0), UndoHistory::Outcome::Step);
          pushState();
          break;
        }
        case 4:  // an operation given up half-way
          scribble();
          ASSERT_TRUE(h.revert(db));
          ASSERT_EQ(block(), states[cursor]);
          break;
        case 7:  // a save
          h.markSaved();
          saved = cursor;
          break;
        case 5:
          ASSERT_EQ(h.undo(db), cursor > 0);
          if (cursor > 0) --cursor;
          ASSERT_EQ(block(), states[cursor]) << "undo at operation " << op;
          break;
        default:
          ASSERT_EQ(h.redo(db), cursor + 1 < states.size());
          if (cursor + 1 < states.size()) ++cursor;
          ASSERT_EQ(block(), states[cursor]) << "redo at operation " << op;
          break;
      }
      ASSERT_EQ(h.undoCount(), cursor);
      ASSERT_EQ(h.redoCount(), states.size() - 1 - cursor);
      ASSERT_EQ(h.differsFromSaved(), saved != cursor) << "operation " << op;
    }
    // Every state once more, all the way back and forward again.
    for (; cursor > 0; --cursor) {
      ASSERT_TRUE(h.undo(db));
      ASSERT_EQ(block(), states[cursor - 1]);
    }
    for (; cursor + 1 < states.size(); ++cursor) {
      ASSERT_TRUE(h.redo(db));
      ASSERT_EQ(block(), states[cursor + 1]);
    }
  }
}

TEST_F(UndoHistoryTest, RandomOperationSequencesRestoreEverySnapshot) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u}) runRandomSequence(seed, 40, 400);
}

TEST_F(UndoHistoryTest, RandomSequencesOnALargeBlockComparedOnSeveralThreads) {
  for (const unsigned seed : {7u, 8u}) runRandomSequence(seed, 20000, 60);
}

TEST_F(UndoHistoryTest, RunningOutOfMemoryDropsTheHistoryAndLeavesTheDiagram) {
  record(0).setX(1);
  h.commit(db, "Drag", false);
  h.setAllocationLimit(h.copyBytes() + h.stepBytes() + 16);
  ASSERT_TRUE(db.resize(db.databaseSize() + kRecordSize));
  db.setRecordCount(11);
  const std::vector<uint8_t> changed = block();
  EXPECT_EQ(h.commit(db, "Node", false), UndoHistory::Outcome::Dropped);
  EXPECT_TRUE(h.takeDropped());
  EXPECT_FALSE(h.takeDropped());
  EXPECT_FALSE(h.canUndo());
  EXPECT_EQ(block(), changed);
  // With memory again the history starts over from the diagram as it stands.
  h.setAllocationLimit(std::nullopt);
  h.commit(db, "", false);
  record(1).setX(3);
  EXPECT_EQ(h.commit(db, "Drag", false), UndoHistory::Outcome::Step);
  ASSERT_TRUE(h.undo(db));
  EXPECT_EQ(block(), changed);
}

// Undo and redo that run out of memory while swapping a step with the copy leave the block
// whole, as it was, and drop the history (so nothing claims the diagram is saved).
TEST_F(UndoHistoryTest, AnUndoOrRedoOutOfMemoryLeavesTheBlockAsItWas) {
  for (const bool redo : {false, true}) {
    SCOPED_TRACE(redo ? "redo" : "undo");
    db.resetToStartup();
    h.setAllocationLimit(std::nullopt);
    h.restart(db);
    // A step that grows the block and changes a record: the swap needs memory for both.
    ASSERT_TRUE(db.resize(db.databaseSize() + 30 * kRecordSize + 5));
    db.setRecordCount(40);
    record(2).setX(7);
    ASSERT_EQ(h.commit(db, "Paste", false), UndoHistory::Outcome::Step);
    if (redo) ASSERT_TRUE(h.undo(db));
    h.markSaved();
    const std::vector<uint8_t> before = block();
    h.setAllocationLimit(h.copyBytes() + h.stepBytes());
    EXPECT_FALSE(redo ? h.redo(db) : h.undo(db));
    EXPECT_EQ(block(), before);
    EXPECT_TRUE(h.takeDropped());
    EXPECT_FALSE(h.canUndo() || h.canRedo());
    EXPECT_TRUE(h.differsFromSaved());
  }
}

}  // namespace
}  // namespace zuv
