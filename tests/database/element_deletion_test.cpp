// SPDX-License-Identifier: MIT
// Deleting elements: each kind's bookkeeping, the cascade, erase scheduling of dependents
// and "Delete entire diagram".
#include "editing/element_commands.h"

#include <gtest/gtest.h>

#include "database/element_handlers.h"
#include "editing/erase_dependents.h"
#include "test_diagram.h"

namespace zuv {
namespace {

// Checks what disappears, and what is left intact, when elements are deleted. Deleting one element
// adjusts the counts of its owner, or the flow level at the end of a wire, then frees the records
// whose owner or target link leads to it, and so on through their own dependents. The same links
// drive the scheduling of dependents for erasing, tested separately. Freed records stay where they
// are and remain readable, which is why the tests can inspect them afterwards. The last two tests
// clear a whole diagram, once normally and once with a resize that fails.
TEST(Delete, NodeFreesEverythingThatHangsOnIt) {
  test::TestDiagram d;
  Record other = d.add(ET_NODE);                      // 0
  Record node = d.add(ET_NODE);                       // 1
  Record condition = d.add(ET_CONDITION, node);       // 2
  Record pointer = d.add(ET_DATA, node);              // 3
  Record member = d.add(ET_DATA, pointer);            // 4
  Record clone = d.add(ET_NODE, node);                // 5
  Record cloneData = d.add(ET_HARDWARE, clone);       // 6
  Record wireIn = d.add(ET_SYNC_WIRE, other, clone);  // 7: ends on the clone
  Record wireOut = d.add(ET_DATA_WIRE, member, other);  // 8: starts on a data child
  Record otherData = d.add(ET_DATA, other);           // 9
  Record make = d.add(ET_MAKE_ICON, node);            // 10: a make icon listing the node
  Record comment = d.add(ET_COMMENT);                 // 11
  // Set by hand so that the check further down can tell whether freeing the member lowered it.
  pointer.setChildDataCount(1);
  node.setChildNodeCount(1);
  deleteElement(d.editor, node);
  // The node takes 2, 3, 5 and 10 with it, the pointer takes 4, the clone takes 6 and 7, and the
  // member takes 8. Only the other node, its data and the free-standing comment remain.
  EXPECT_EQ(d.inUse(), (std::vector<uint32_t>{0, 9, 11}));
  for (Record r : {node, condition, pointer, member, clone, cloneData, wireIn, wireOut, make})
    EXPECT_EQ(r.status(), 0) << r.index();  // the whole status byte
  // Records freed by the cascade do no bookkeeping of their own.
  EXPECT_EQ(pointer.childDataCount(), 1);
  (void)otherData, (void)comment;
}

TEST(Delete, OwnerCountsDropButNotBelowZero) {
  struct Case {
    const char* name;
    uint16_t ownerType, childType;
    uint8_t nodeCount, dataCount;
    uint8_t expectedNodeCount, expectedDataCount;
  };
  // A node owned by a node lowers the node count, while a node owned by a data element lowers the
  // data count. Data and hardware lower the data count, and a condition changes neither.
  const Case cases[] = {
      {"clone", ET_NODE, ET_NODE, 2, 3, 1, 3},
      {"clone, count 0", ET_NODE, ET_NODE, 0, 3, 0, 3},
      {"datatype-node", ET_DATA, ET_NODE, 2, 3, 2, 2},
      {"data on node", ET_NODE, ET_DATA, 2, 3, 2, 2},
      {"data, count 0", ET_NODE, ET_DATA, 2, 0, 2, 0},
      {"hardware on node", ET_NODE, ET_HARDWARE, 2, 1, 2, 0},
      {"condition: no counts", ET_NODE, ET_CONDITION, 2, 3, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestDiagram d;
    Record owner = d.add(c.ownerType);
    Record child = d.add(c.childType, owner);
    owner.setChildNodeCount(c.nodeCount);
    owner.setChildDataCount(c.dataCount);
    deleteElement(d.editor, child);
    // With counts of 2 and 3 a second decrement would be visible, so these cases also prove that
    // the repeated call does no bookkeeping.
    deleteElement(d.editor, child);  // a freed record is not deleted again
    EXPECT_FALSE(child.isInUse());
    EXPECT_TRUE(owner.isInUse());
    EXPECT_EQ(owner.childNodeCount(), c.expectedNodeCount);
    EXPECT_EQ(owner.childDataCount(), c.expectedDataCount);
  }
}

TEST(Delete, ExecutionFlowWireIntoRingOneResetsTheLevel) {
  struct Case {
    const char* name;
    uint16_t type;
    bool sameEnds;
    uint8_t endRing;
    uint8_t level;
    bool reset;
  };
  // A reset needs four things together: an execution-flow type, two different ends, end ring 1 and
  // a level above 0. Each of the last four cases breaks exactly one of them.
  const Case cases[] = {
      {"1-way into ring 1", ET_SYNC_WIRE, false, 1, 3, true},
      {"2-way into ring 1", ET_SYNC_WIRE_2WAY, false, 1, 3, true},
      {"second 2-way code", ET_SYNC_WIRE_2WAY_B, false, 1, 3, true},
      {"into ring 2", ET_SYNC_WIRE, false, 2, 3, false},
      {"both ends on one node", ET_SYNC_WIRE, true, 1, 3, false},
      {"level already 0", ET_SYNC_WIRE, false, 1, 0, false},
      {"signal wire", ET_SIGNAL_WIRE, false, 1, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestDiagram d;
    Record from = d.add(ET_NODE), to = d.add(ET_NODE);
    Record wire = d.add(c.type, from, c.sameEnds ? from : to);
    wire.setEndRingNumber(c.endRing);
    (c.sameEnds ? from : to).setFlowLevel(c.level);
    deleteElement(d.editor, wire);
    EXPECT_FALSE(wire.isInUse());
    EXPECT_TRUE(from.isInUse() && to.isInUse());
    EXPECT_EQ((c.sameEnds ? from : to).flowLevel(), c.reset ? 0 : c.level);
    EXPECT_EQ(d.editor.redraw.redrawState, c.reset ? REDRAW_FULL : REDRAW_NONE);
    // A reset asks for one repaint, with the erase argument false; without a reset no repaint is
    // requested.
    EXPECT_EQ(d.host.invalidations, c.reset ? std::vector<bool>{false} : std::vector<bool>{});
  }
}

TEST(Delete, EitherEndOfAWireTakesTheWireWithIt) {
  for (bool deleteStart : {true, false}) {
    test::TestDiagram d;
    Record a = d.add(ET_NODE), b = d.add(ET_COMMENT);
    Record wire = d.add(ET_SIGNAL_WIRE, a, b);
    deleteElement(d.editor, deleteStart ? a : b);
    EXPECT_FALSE(wire.isInUse());
    EXPECT_TRUE((deleteStart ? b : a).isInUse());
  }
}

// Links from a damaged file: cycles end, and links that are not record starts are no links.
TEST(Delete, CascadeEndsOnHostileLinks) {
  test::TestDiagram d;
  Record a = d.add(ET_DATA), b = d.add(ET_DATA, a), c = d.add(ET_DATA, b);
  // Each of the three is now owned by another, so following the links alone would go round without
  // end; freeing must stop at records already freed.
  a.setOwnerLink(c.link());  // a -> c -> b -> a
  Record self = d.add(ET_DATA);
  self.setOwnerLink(self.link());
  Record near = d.add(ET_DATA);
  // Four bytes past the start of a record the link names no element, so this one survives even
  // though a is freed.
  near.setOwnerLink(a.link() + 4);
  Record beyond = d.add(ET_DATA);
  beyond.setTargetLink(kHeaderSize + 1000 * kRecordSize);
  deleteElement(d.editor, b);
  // Deleting b frees c, which it owns, and then a, which c owns. The three with unusable or
  // self-directed links are left.
  EXPECT_EQ(d.inUse(), (std::vector<uint32_t>{3, 4, 5}));
  deleteElement(d.editor, self);
  EXPECT_EQ(d.inUse(), (std::vector<uint32_t>{4, 5}));
}

// A chain as deep as a diagram can be: the explicit work list never runs out of stack.
TEST(Delete, ChainOfEveryRecordIsFreed) {
  test::TestDiagram d;
  d.db.resize(kHeaderSize + kMaxRecords * kRecordSize);
  d.db.setRecordCount(uint16_t(kMaxRecords));
  // Sets just the status, the handler row and the owner link. Link 0 means no owner, and record i
  // hangs on record i - 1, so the cascade has to go 65535 records deep.
  for (uint32_t i = 0; i < kMaxRecords; ++i) {
    Record r = d.db.recordAt(i);
    r.setStatus(0x21);
    r.setHandlerRow(ROW_DATA * kHandlerRowStride);
    r.setOwnerLink(i == 0 ? 0 : d.db.recordAt(i - 1).link());
  }
  deleteElement(d.editor, d.db.recordAt(0));
  EXPECT_TRUE(d.inUse().empty());
}

TEST(Delete, BadHandlerRowsAndStaleHandlesDoNothing) {
  // 1 and 23 aren't multiples of the row stride of 24; the others are multiples, or lie far
  // outside. The child must survive as well: a refused deletion may not free the dependents first.
  for (uint32_t row : {1u, 23u, 13u * 24, 16u * 24, 17u * 24, 18u * 24, 0xFFFFFFFFu}) {
    SCOPED_TRACE(row);
    test::TestDiagram d;
    Record node = d.add(ET_NODE);
    Record child = d.add(ET_DATA, node);
    node.setHandlerRow(row);
    deleteElement(d.editor, node);
    EXPECT_TRUE(node.isInUse() && child.isInUse());
  }
  test::TestDiagram d;
  Record r = d.add(ET_COMMENT);
  // This handle points one byte into a record, the next at a record beyond the one added, and the
  // last at nothing.
  deleteElement(d.editor, Record(&d.db, r.link() + 1));
  deleteElement(d.editor, Record(&d.db, kHeaderSize + 5 * kRecordSize));
  deleteElement(d.editor, Record());
  EXPECT_TRUE(r.isInUse());
}

TEST(EraseOwned, SchedulesDependentsDepthFirstInIndexOrder) {
  test::TestDiagram d;
  Record node = d.add(ET_NODE);                    // 0
  Record other = d.add(ET_NODE);                   // 1
  Record wire = d.add(ET_SYNC_WIRE, other, node);  // 2: ends on the node
  Record data = d.add(ET_DATA, node);              // 3
  Record member = d.add(ET_DATA, data);            // 4
  Record dataWire = d.add(ET_DATA_WIRE, member, node);  // 5: reached twice
  Record odd = d.add(ET_DATA, node);               // 6: type -1 is skipped with its dependents
  odd.setElementType(ET_INVALID);
  d.add(ET_DATA, odd);                             // 7
  Record onWire = d.add(ET_COMMENT, wire);         // 8
  Record freed = d.add(ET_DATA, node);             // 9
  freed.setStatus(0);
  // Makes the node a dependent of its own grandchild, so the walk comes back to where it began.
  node.setOwnerLink(member.link());                // a cycle back to the element itself
  scheduleEraseOwned(d.editor, node);
  std::vector<uint32_t> order;
  for (Record r : d.editor.redraw.eraseList.entries()) order.push_back(r.index());
  // The wire comes first with its comment 8, before data 3, because a dependent's own dependents
  // are handled before the next index. 5 is found through the member and again through its end on
  // the node, but is listed once. The node itself isn't listed, nor are 6, 7 and the freed 9.
  EXPECT_EQ(order, (std::vector<uint32_t>{2, 8, 3, 4, 5}));
  EXPECT_FALSE(d.host.invalidations.empty());
  for (bool erase : d.host.invalidations) EXPECT_FALSE(erase);
  (void)dataWire, (void)onWire;
}

TEST(DeleteEntireDiagram, FreesEveryRecordAndKeepsTheHeader) {
  test::FakeHost host;
  Editor editor(host);
  DiagramDatabase& db = editor.db;
  for (int i = 0; i < 12; ++i) {
    // Comments fill records 0 to 5 and nodes are appended from 10 to 15, so the diagram is larger
    // than the template and has to shrink.
    createNewElement(editor, i % 2 ? NewElement::Node : NewElement::Comment);
    editor.edit.editMode = EM_IDLE;
  }
  // Values that differ from the template's, so a header reset to defaults would fail the
  // comparison below.
  db.setProjectNumber(42);
  db.setZoomLevel(-2);
  editor.diagramChanged = true;
  editor.edit.selectedElement = db.recordAt(0);
  const std::vector<uint8_t> before = db.block();
  deleteEntireDiagram(editor);
  EXPECT_EQ(db.recordCount(), 0);
  EXPECT_EQ(db.databaseSize(), 24801u);
  // The header beyond the record count is untouched; the first ten old records stay behind
  // the empty record area, freed.
  EXPECT_TRUE(std::equal(before.begin() + 12, before.begin() + kHeaderSize, db.data() + 12));
  for (uint32_t i = 0; i < 10; ++i) {
    const uint32_t o = kHeaderSize + i * kRecordSize;
    // Only the status byte of an old record is cleared; its other 1283 bytes are as before.
    EXPECT_EQ(db.data()[o], 0);
    EXPECT_TRUE(std::equal(before.begin() + o + 1, before.begin() + o + kRecordSize, db.data() + o + 1));
  }
  EXPECT_TRUE(editor.diagramChanged);
  EXPECT_FALSE(editor.edit.selectedElement);
  EXPECT_EQ(host.invalidations, std::vector<bool>{true});
  EXPECT_EQ(editor.redraw.redrawState, REDRAW_FULL);
  EXPECT_TRUE(host.messages.empty());
  // The next element takes record 0, whether it reuses or appends.
  EXPECT_EQ(createNewElement(editor, NewElement::Comment).index(), 0u);
  // With a record count of 0 there is no hole to reuse, so even a comment appends, and the block
  // shrinks to 11961 + 1284 = 13245 bytes.
  EXPECT_EQ(db.databaseSize(), kHeaderSize + kRecordSize);
}

TEST(DeleteEntireDiagram, ResizeFailureExitsWithTheDiagramPutBack) {
  test::FakeHost host;
  Editor editor(host);
  for (int i = 0; i < 12; ++i) createNewElement(editor, NewElement::Comment);
  // Takes the snapshot that the failed deletion is restored from, so it has to come before the
  // size limit and the call.
  editor.history.restart(editor.db);
  const std::vector<uint8_t> before = editor.db.block();
  // Less than the 24801 bytes of an empty diagram, so the resize is bound to fail.
  editor.db.setSizeLimit(20000);
  deleteEntireDiagram(editor);
  EXPECT_EQ(editor.db.block(), before) << "the diagram as it was, so it can still be saved";
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "E009: Oh dear. TALVEX failed to resize a RAM block. Exiting from TALVEX.");
  EXPECT_EQ(host.messages[0].caption, "PROGRAM OR USER ERROR");
  EXPECT_EQ(host.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(host.destroyed);

  // Without a history to put it back from, nothing can be saved any more.
  Editor bare(host);
  bare.db.setSizeLimit(20000);
  deleteEntireDiagram(bare);
  // No snapshot was taken for this editor, so the block stays empty after the failure.
  EXPECT_EQ(bare.db.databaseSize(), 0u);
}

}  // namespace
}  // namespace zuv
