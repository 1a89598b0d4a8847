// SPDX-License-Identifier: MIT
// The highlight list, the selection rectangle, the cursor on the group, "Duplicate" with its
// re-linking rules and "Move" with its wire cases, called directly.
#include <gtest/gtest.h>

#include "editing/editing_diagram.h"
#include "editing/element_clipboard.h"
#include "editing/group_operations.h"
#include "editing/selection.h"
#include "editing/selection_modes.h"

namespace zuv::test {
namespace {

// Records the cursor's shape and moves besides what FakeHost keeps.
class CursorHost : public FakeHost {
 public:
  void setCursorShape(CursorShape s) override { shape = s; }
  void moveCursor(int x, int y) override { cursorAt = {x, y}; }
  CursorShape shape = CursorShape::Arrow;
  // Empty until the cursor is moved, so a test can tell no move from a move to (0, 0).
  std::optional<std::pair<int, int>> cursorAt;
};

// A diagram and its editor for calling the group operations directly. The order of the members
// matters: they are initialised from top to bottom, the editor takes the host by reference, and db
// and build refer to the editor's database.
struct Group {
  CursorHost host;
  Editor editor{host};
  DiagramDatabase& db = editor.db;
  DiagramBuilder build{db};

  // Makes a data or condition element and links it to its owner. The owner's link is taken as a
  // number before the new record is created, and the owner is looked up again from that number
  // afterwards. The root comes from findRootOwner on the direct owner, so data owned by data on a
  // node gets the node as its root. Without an owner, the owner link is 0 and the root link is not
  // set here.
  Record element(uint16_t type, Record owner, int32_t x, int32_t y) {
    const uint32_t ownerLink = owner ? owner.link() : 0;
    Record r = build.element(type, type == ET_DATA ? ROW_DATA : ROW_CONDITION, x, y, 16, 16);
    r.setOwnerLink(ownerLink);
    if (ownerLink) r.setRootLink(db.findRootOwner(db.resolveLink(ownerLink)).link());
    return r;
  }
  // Highlights in the order given. That order matters to Duplicate, which appends its copies in
  // the order of the list.
  void highlight(std::initializer_list<Record> rs) {
    for (Record r : rs) highlightElement(editor, r);
  }
  // Keeps the order of the list, so a comparison checks the sequence as well as the members.
  std::vector<uint32_t> highlightedIndices() const {
    std::vector<uint32_t> out;
    for (const Record& r : editor.highlights.entries) out.push_back(r.index());
    return out;
  }
  uint32_t inUse() {
    uint32_t n = 0;
    db.forEachInUse([&](Record) { ++n; });
    return n;
  }
};

// An empty record and a second add of the same node leave the list as it was, so three calls give
// one entry. The limit is then reached with 141 elements: n and the first 127 of the others fill
// the 128 places, and the last 13 find the list full.
TEST(Highlights, NoneRepeatsAndThe129thAreIgnored) {
  Group g;
  Record n = g.build.node(0, 0);
  addHighlight(g.editor, Record());
  addHighlight(g.editor, n);
  addHighlight(g.editor, n);
  EXPECT_EQ(g.editor.highlights.count(), 1u);
  EXPECT_TRUE(isHighlighted(g.editor, n));
  std::vector<Record> more;
  for (int i = 0; i < 140; ++i) more.push_back(g.build.node(i * 40, 100));
  // Growing the block forgets the highlights, as creating an element does: list them now.
  g.highlight({n});
  for (Record r : more) highlightElement(g.editor, r);
  EXPECT_EQ(g.editor.highlights.count(), 128u);
  EXPECT_TRUE(g.db.recordAt(g.db.recordCount() - 1).isHighlighted()) << "the mark is set even when the list is full";
  // The mark in the record and the entry in the list are separate: Record::isHighlighted() reads
  // the mark, while isHighlighted() with the editor answers for the list. Past the limit the two
  // differ.
  EXPECT_FALSE(isHighlighted(g.editor, g.db.recordAt(g.db.recordCount() - 1)));
}

// The reference point decides, not the outline: a node at (10, 10) counts as (26, 26). A point on
// the border is out, since 100 is not less than 100. Both passes span the same square with the
// corners swapped and must give the same list.
TEST(SelectionRect, StrictlyInsideInEitherDirectionAddingToTheList) {
  for (bool reversed : {false, true}) {
    Group g;
    Record before = g.build.node(500, 500);
    Record a = g.build.node(10, 10);       // reference point (26, 26)
    Record onBorder = g.build.node(84, 0);  // (100, 16): on the right edge
    Record b = g.build.node(60, 60);        // (76, 76)
    g.build.node(200, 200);                 // outside
    // This node lies outside the rectangle and is highlighted beforehand; it must stay first in
    // the list, with the newly found nodes after it in record order.
    g.highlight({before});
    g.editor.edit.selectionRect = reversed ? SelectionRect{100, 100, 0, 0} : SelectionRect{0, 0, 100, 100};
    selectInsideRect(g.editor);
    EXPECT_EQ(g.highlightedIndices(), (std::vector{before.index(), a.index(), b.index()}));
    EXPECT_TRUE(b.isHighlighted());
    EXPECT_FALSE(onBorder.isHighlighted());
    EXPECT_EQ(g.editor.edit.selectionRect.x2, 0);
  }
}

// Takes the rectangle from armed to anchored with the press, to dragging with the first move, and
// back to idle with the release. The handlers get no coordinates: they read the pointer from the
// editor state, which is why at() sets it before the calls.
TEST(SelectionRect, ThroughItsModes) {
  Group g;
  Record inside = g.build.node(10, 10);
  EditorState& e = g.editor.edit;
  auto at = [&](int32_t x, int32_t y) { e.pointerX = x, e.pointerY = y; };

  // Press and release without moving: nothing selected, the arrow is back.
  e.editMode = EM_RECT_ARMED;
  g.host.shape = CursorShape::CrossHair;
  at(0, 0);
  selectionRectButtonDown(g.editor);
  EXPECT_EQ(e.editMode, EM_RECT_ANCHORED);
  selectionRectButtonUp(g.editor);
  EXPECT_EQ(e.editMode, EM_IDLE);
  EXPECT_EQ(g.host.shape, CursorShape::Arrow);
  EXPECT_EQ(g.editor.highlights.count(), 0u);

  // Press, drag, release.
  e.editMode = EM_RECT_ARMED;
  g.host.shape = CursorShape::CrossHair;
  // The flag and the selected element are set first so that the checks after the release can show
  // that the drag cleared both.
  g.editor.highlights.clearHighlightsOnPaint = true;
  e.selectedElement = inside;
  selectionRectButtonDown(g.editor);
  at(50, 20);
  selectionRectPointerMove(g.editor);
  EXPECT_EQ(e.editMode, EM_RECT_DRAGGING);
  EXPECT_EQ(e.selectionRect.x2, 50);
  // The last corner decides. The node's reference point is (26, 26): a rectangle ending at (50,
  // 20) would leave it out because 26 is below 20, while one ending at (60, 40) takes it in.
  at(60, 40);
  selectionRectPointerMove(g.editor);
  selectionRectButtonDown(g.editor);  // ignored while dragging
  EXPECT_EQ(e.editMode, EM_RECT_DRAGGING);
  selectionRectButtonUp(g.editor);
  EXPECT_EQ(e.editMode, EM_IDLE);
  EXPECT_EQ(g.host.shape, CursorShape::Arrow);
  EXPECT_EQ(g.highlightedIndices(), std::vector{inside.index()});
  EXPECT_FALSE(g.editor.highlights.clearHighlightsOnPaint);
  EXPECT_FALSE(e.selectedElement);
  EXPECT_EQ(g.editor.redraw.redrawState, REDRAW_FULL);
  EXPECT_EQ(e.selectionRect.x2, 0);

  // A second press after anchoring abandons the rectangle.
  e.editMode = EM_RECT_ARMED;
  // The pointer is still at (60, 40), so the anchor is not at zero, and the x1 of 0 checked below
  // comes from the reset. While dragging, a further press is ignored instead.
  selectionRectButtonDown(g.editor);
  selectionRectButtonDown(g.editor);
  EXPECT_EQ(e.editMode, EM_IDLE);
  EXPECT_EQ(e.selectionRect.x1, 0);
}

TEST(PlaceCursorOnGroup, FirstEntryInClientPixels) {
  struct Case {
    int8_t zoom;
    bool wire;
    std::pair<int, int> at;
  };
  // The view starts at (4, 4); the node's x, y is (100, 60), the wire's middle bend (200, 120).
  const Case cases[] = {{0, false, {96, 56}}, {1, false, {46, 26}}, {-1, false, {196, 116}}, {0, true, {196, 116}}};
  for (const Case& c : cases) {
    Group g;
    Record n = g.build.node(100, 60);
    Record w = g.build.wire(ET_SYNC_WIRE, n, 1, 0, 0, g.build.node(300, 100), 1, 400, 240);
    g.db.setZoomLevel(c.zoom);
    // Values other than zero, so that the reset checked below can be seen.
    g.editor.edit.lastPointerX = 7, g.editor.edit.lastPointerY = 9;
    // The wire case lists the wire before the node, and the cursor must go to the wire. In the
    // node cases the second n is a repeat and adds no entry.
    g.highlight({c.wire ? w : n, n});
    placeCursorOnGroup(g.editor);
    EXPECT_EQ(g.host.cursorAt, c.at) << int(c.zoom);
    EXPECT_EQ(g.editor.edit.lastPointerX, 0);
    EXPECT_EQ(g.editor.edit.lastPointerY, 0);
  }
}

// The list runs child, data, node, condition, so the first two copies come before the copy of
// their owner. Links between copies therefore cannot be settled from the copies made so far; each
// must end up naming the copy of its owner and of its root.
TEST(Duplicate, NodeWithItsDataAndConditionIsCopiedReLinked) {
  Group g;
  Record n = g.build.node(0, 0);
  Record data = g.element(ET_DATA, n, 40, 0);
  Record child = g.element(ET_DATA, data, 60, 0);
  Record cond = g.element(ET_CONDITION, n, 0, 40);
  Record lost = g.element(ET_DATA, n, 80, 0);  // not highlighted: stays behind
  const uint32_t count = g.db.recordCount();
  ASSERT_FALSE(g.db.recordAt(count - 1).isInUse()) << "a free record, never reused";
  // The spare link and the two element references below are filled in so that their clearing by
  // Duplicate can be seen.
  n.setSpareLink(1234);
  g.highlight({child, data, n, cond});
  g.editor.edit.lastPlacedElement = n;
  g.editor.edit.selectedElement = n;
  duplicateSelectedElements(g.editor);

  // Four copies go to the end in list order although a free record exists, so the copy of entry i
  // is found at count + i.
  ASSERT_EQ(g.db.recordCount(), count + 4);
  EXPECT_FALSE(g.db.recordAt(count - 1).isInUse());
  Record cChild = g.db.recordAt(count), cData = g.db.recordAt(count + 1), cNode = g.db.recordAt(count + 2),
         cCond = g.db.recordAt(count + 3);
  for (Record c : {cChild, cData, cNode, cCond}) {
    EXPECT_TRUE(c.isInUse());
    EXPECT_EQ(c.elementNumber(), c.index());
    EXPECT_EQ(c.spareLink(), 0u);
  }
  EXPECT_EQ(cNode.x(), n.x()) << "copies lie on the originals";
  EXPECT_EQ(cData.ownerLink(), cNode.link());
  EXPECT_EQ(cData.rootLink(), cNode.link());
  EXPECT_EQ(cChild.ownerLink(), cData.link());
  EXPECT_EQ(cChild.rootLink(), cNode.link());
  EXPECT_EQ(cCond.ownerLink(), cNode.link());
  EXPECT_EQ(lost.ownerLink(), n.link());

  const Editor& e = g.editor;
  // The list of highlights is emptied and the copies are held in the duplicates list, which is
  // what follows the pointer from here on.
  EXPECT_EQ(e.highlights.count(), 0u);
  EXPECT_TRUE(e.highlights.clearHighlightsOnPaint);
  EXPECT_EQ(e.highlights.duplicates.size(), 4u);
  EXPECT_FALSE(e.edit.lastPlacedElement);
  EXPECT_FALSE(e.edit.selectedElement);
  EXPECT_EQ(e.edit.editMode, EM_IDLE);
  EXPECT_TRUE(e.diagramChanged);
  EXPECT_TRUE(groupFollowsPointer(e));
}

// Three entries whose owners or ends are not highlighted. The clone survives because its master
// stays in the diagram and remains its owner and root; the data element and the wire are freed.
// Freed copies still take up a record, so the positions count to count + 2 keep matching the list.
TEST(Duplicate, WhatCannotStandAloneIsFreedYetAppended) {
  Group g;
  Record master = g.build.node(0, 0);
  Record clone = g.build.clone(master, 100, 0);
  Record data = g.element(ET_DATA, master, 40, 0);
  Record other = g.build.node(200, 0);
  Record wire = g.build.wire(ET_SYNC_WIRE, master, 1, 16, 0, other, 1, 200, 16);
  const uint32_t count = g.db.recordCount();
  g.highlight({data, clone, wire});
  duplicateHighlighted(g.editor);
  ASSERT_EQ(g.db.recordCount(), count + 3);
  EXPECT_FALSE(g.db.recordAt(count).isInUse()) << "a data element without its owner";
  Record cClone = g.db.recordAt(count + 1);
  EXPECT_TRUE(cClone.isInUse());
  EXPECT_EQ(cClone.ownerLink(), master.link()) << "a further clone of the same master";
  EXPECT_EQ(cClone.rootLink(), master.link());
  EXPECT_FALSE(g.db.recordAt(count + 2).isInUse()) << "a wire without its ends";
}

// A wire joining two highlighted nodes is not copied on their account; it has to be highlighted
// itself. When it is, its owner and target links name the copies of a and b, at count and count +
// 1.
TEST(Duplicate, WireGoesOnlyWithItsHighlightedEnds) {
  for (bool withWire : {true, false}) {
    Group g;
    Record a = g.build.node(0, 0), b = g.build.node(200, 0);
    Record w = g.build.wire(ET_SYNC_WIRE, a, 1, 16, 0, b, 1, 200, 16);
    Record ownerless = g.build.node(400, 0);
    ownerless.setOwnerLink(g.build.node(600, 0).link());  // owner not copied, no root: freed
    const uint32_t count = g.db.recordCount();
    g.highlight({a, b});
    if (withWire) g.highlight({w, ownerless});
    duplicateHighlighted(g.editor);
    uint32_t wires = 0;
    g.db.forEachInUse([&](Record r) { wires += r.isWire(); });
    EXPECT_EQ(wires, withWire ? 2u : 1u);
    if (withWire) {
      Record cw = g.db.recordAt(count + 2);
      EXPECT_EQ(cw.ownerLink(), g.db.recordAt(count).link());
      EXPECT_EQ(cw.targetLink(), g.db.recordAt(count + 1).link());
      EXPECT_FALSE(g.db.recordAt(count + 3).isInUse());
    }
  }
}

// Duplicate checks for room before it copies. In the first part the record limit refuses two
// copies where one record is left, and the editor goes on. In the second the block cannot grow,
// and the window is closed after the message. Neither part may leave a single copy behind.
TEST(Duplicate, MoreCopiesThanRecordsLeftAreRefusedAndAFailedGrowthExitsWithTheDiagramWhole) {
  Group g;
  Record n = g.build.node(0, 0);
  Record data = g.element(ET_DATA, n, 40, 0);
  const uint32_t count = g.db.recordCount();
  g.highlight({n, data});
  const std::vector<uint8_t> before = g.db.block();
  g.db.setRecordCount(uint16_t(kMaxRecords - 1));  // as if the diagram were full but one
  duplicateHighlighted(g.editor);
  ASSERT_EQ(g.host.messages.size(), 1u);
  EXPECT_EQ(g.host.lastText(),
            "The diagram is too full for this: it needs 2 more element records, and a diagram holds at most 65535, "
            "so only 1 is left. The diagram has not been changed.");
  EXPECT_FALSE(g.host.destroyed);
  EXPECT_FALSE(groupFollowsPointer(g.editor));
  // The snapshot was taken with the real count, so that count goes back before the blocks are
  // compared.
  g.db.setRecordCount(uint16_t(count));
  EXPECT_EQ(g.db.block(), before);

  g.host.clear();
  // Leaves room for exactly one more record while two are needed, so copying one by one would get
  // halfway before failing.
  g.db.setSizeLimit(kHeaderSize + (count + 1) * kRecordSize);
  duplicateHighlighted(g.editor);
  EXPECT_EQ(g.db.block(), before) << "no copy is made when there is no room for all";
  ASSERT_EQ(g.host.messages.size(), 1u);
  EXPECT_EQ(g.host.lastText(), "E009: Oh dear. TALVEX failed to resize a RAM block. Exiting from TALVEX.");
  EXPECT_EQ(g.host.messages[0].icon, MessageIcon::Warning);
  EXPECT_TRUE(g.host.destroyed);
  EXPECT_FALSE(groupFollowsPointer(g.editor));
}

// For a wire, width and height hold the end point and not a size, so they shift with the rest:
// from start (16, 0) and end (200, 16), a move by (5, -3) gives (21, -3) and (205, 13).
TEST(Duplicate, CopiesFollowThePointerUntilTheRelease) {
  Group g;
  Record a = g.build.node(0, 0), b = g.build.node(200, 0);
  Record w = g.build.wire(ET_SYNC_WIRE, a, 1, 16, 0, b, 1, 200, 16);
  const uint32_t count = g.db.recordCount();
  g.highlight({a, b, w});
  duplicateHighlighted(g.editor);
  g.editor.edit.pointerDeltaX = 5, g.editor.edit.pointerDeltaY = -3;
  moveGroupWithPointer(g.editor);
  EXPECT_EQ(g.editor.redraw.redrawState, REDRAW_FULL);
  EXPECT_EQ(g.host.invalidations.back(), true);
  Record cw = g.db.recordAt(count + 2);
  EXPECT_EQ(std::tuple(cw.x(), cw.y(), cw.width(), cw.height()), std::tuple(21, -3, 205, 13));
  EXPECT_EQ(std::tuple(cw.wirePoint1X(), cw.wirePoint3Y(), cw.centerX()),
            std::tuple(w.wirePoint1X() + 5, w.wirePoint3Y() - 3, w.centerX() + 5));
  EXPECT_EQ(g.db.recordAt(count).x(), 5);
  EXPECT_EQ(a.x(), 0) << "originals stay";
  endGroupMove(g.editor);
  EXPECT_FALSE(groupFollowsPointer(g.editor));
  // The pointer deltas are still (5, -3), so the copy staying at 5 shows that the group has ended,
  // not that there was nothing to add.
  moveGroupWithPointer(g.editor);
  EXPECT_EQ(g.db.recordAt(count).x(), 5);
}

// A wire follows the nodes at its ends, whether or not it is highlighted itself. With a and b
// moving, the wire between them shifts whole without being in the list, a wire with one moving end
// is stretched, and the highlighted wire between c and c stays.
TEST(Move, WireCasesAndOwnedElementsLeftBehind) {
  Group g;
  Record a = g.build.node(0, 0), b = g.build.node(200, 0), c = g.build.node(400, 0);
  Record data = g.element(ET_DATA, a, 40, 0);
  Record both = g.build.wire(ET_SYNC_WIRE, a, 1, 0, 0, b, 1, 100, 100);
  Record fromA = g.build.wire(ET_SYNC_WIRE, a, 2, 0, 0, c, 1, 100, 100);
  Record intoB = g.build.wire(ET_SYNC_WIRE, c, 2, 0, 0, b, 2, 100, 100);
  Record neither = g.build.wire(ET_SYNC_WIRE, c, 3, 0, 0, c, 1, 100, 100);
  g.highlight({a, b, neither});
  moveSelectedElements(g.editor);
  // Unlike Duplicate, Move keeps the highlights, since they name the elements to be moved.
  EXPECT_EQ(g.editor.highlights.count(), 3u);
  g.editor.edit.pointerDeltaX = 10, g.editor.edit.pointerDeltaY = 20;
  ASSERT_TRUE(groupFollowsPointer(g.editor));
  moveGroupWithPointer(g.editor);

  auto points = [](Record w) {
    return std::vector{w.x(), w.y(), w.wirePoint1X(), w.centerX(), w.wirePoint3X(), w.width(), w.height()};
  };
  // The wires run from (0, 0) to (100, 100) with bends at 25, 50 and 75, and the group moves by
  // (10, 20). The middle bend goes along only when both ends move: 60 here, but 50 for the two
  // stretched wires.
  EXPECT_EQ(points(both), (std::vector{10, 20, 35, 60, 85, 110, 120}));
  EXPECT_EQ(points(fromA), (std::vector{10, 20, 35, 50, 75, 100, 100})) << "start and first bend only";
  EXPECT_EQ(points(intoB), (std::vector{0, 0, 25, 50, 85, 110, 120})) << "end and third bend only";
  EXPECT_EQ(points(neither), (std::vector{0, 0, 25, 50, 75, 100, 100}));
  EXPECT_EQ(std::tuple(a.x(), a.y(), a.centerX(), a.centerY()), std::tuple(10, 20, 26, 36));
  EXPECT_EQ(data.x(), 40) << "an owned element not highlighted stays";
  EXPECT_EQ(c.x(), 400);

  // A selected element keeps the group still; the release ends the move all the same.
  g.editor.edit.editMode = EM_SELECTED;
  moveGroupWithPointer(g.editor);
  EXPECT_EQ(a.x(), 10);
  g.editor.edit.selectedElement = c;
  endGroupMove(g.editor);
  EXPECT_EQ(g.editor.highlights.count(), 0u);
  EXPECT_TRUE(g.editor.highlights.clearHighlightsOnPaint);
  EXPECT_FALSE(g.editor.edit.selectedElement);
  EXPECT_EQ(g.editor.edit.editMode, EM_IDLE);
  EXPECT_FALSE(groupFollowsPointer(g.editor));
}

// Copy takes the highlighted node with what it owns and the wire between two copied nodes;
// a wire to an element left behind stays behind, and a paste appends the copies re-linked
// among themselves, in record order, at the pointer.
TEST(CopyAndPaste, WhatTheHighlightedOwnGoesAlongReLinked) {
  Group g;
  Record a = g.build.node(0, 0), b = g.build.node(200, 0), c = g.build.node(400, 0);
  Record data = g.element(ET_DATA, a, 40, 0);
  Record ab = g.build.wire(ET_SYNC_WIRE, a, 2, b, 1);
  g.build.wire(ET_SYNC_WIRE, a, 2, c, 1);
  // Highlighted in reverse on purpose: the copied records come out in record order, a before b,
  // whatever the order of the list. The data element and the wire ab are not highlighted and are
  // added because of a and b.
  g.highlight({b, a});
  const CopiedElements copied = copyElements(g.editor);
  std::vector<uint32_t> indices;
  for (const Record& r : copied.records) indices.push_back(r.index());
  EXPECT_EQ(indices, (std::vector<uint32_t>{a.index(), b.index(), data.index(), ab.index()}));

  // Pasting into a second diagram shows that the links are rebuilt for the place where the copies
  // land, since that diagram has a node of its own and the copies start at count.
  Group other;
  other.build.node(0, 0);
  const uint32_t count = other.db.recordCount();
  other.editor.edit.pointerX = 100, other.editor.edit.pointerY = 60;
  other.editor.view.clientWidth = 600, other.editor.view.clientHeight = 400;
  pasteElements(other.editor, copied.bytes);
  ASSERT_EQ(other.db.recordCount(), count + 4);
  Record pa = other.db.recordAt(count), pb = other.db.recordAt(count + 1), pd = other.db.recordAt(count + 2),
         pw = other.db.recordAt(count + 3);
  EXPECT_EQ(pd.ownerLink(), pa.link());
  EXPECT_EQ(pd.rootLink(), pa.link());
  EXPECT_EQ(pw.ownerLink(), pa.link());
  EXPECT_EQ(pw.targetLink(), pb.link());
  EXPECT_EQ(pb.elementNumber(), pb.index());
  EXPECT_EQ(pa.x(), 100) << "the first copy starts at the pointer";
  // The distances within the group are kept: b lay 200 to the right of a, so with the first copy
  // at 100 the second lands at 300.
  EXPECT_EQ(pb.x() - pa.x(), b.x() - a.x());
  EXPECT_EQ(pw.width() - pw.x(), ab.width() - ab.x()) << "the wire moved whole";
  EXPECT_TRUE(groupFollowsPointer(other.editor));
  EXPECT_TRUE(other.host.messages.empty());
}

// Copy without a highlight or a selected element gives no bytes and one message. Paste refuses an
// empty buffer, a run of foreign bytes and a copy short of its last byte, each with one message
// and the database unchanged byte for byte.
TEST(CopyAndPaste, RefusalsChangeNothing) {
  Group g;
  g.build.node(0, 0);
  EXPECT_TRUE(copyElements(g.editor).bytes.empty());
  ASSERT_EQ(g.host.messages.size(), 1u);
  EXPECT_EQ(g.host.messages[0].text, kNothingToCopyMessage);
  const std::vector<uint8_t> before(g.db.data(), g.db.data() + g.db.databaseSize());
  std::vector<uint8_t> truncated = [&] {
    // A selected element is enough for a copy when nothing is highlighted; this yields a real copy
    // to cut short.
    g.editor.edit.selectedElement = g.db.recordAt(0);
    return copyElements(g.editor).bytes;
  }();
  truncated.pop_back();
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>{}, std::vector<uint8_t>(40, 'Z'), truncated}) {
    g.host.messages.clear();
    pasteElements(g.editor, bad);
    ASSERT_EQ(g.host.messages.size(), 1u);
    EXPECT_EQ(g.host.messages[0].text, kNoElementsToPasteMessage);
    EXPECT_EQ(std::vector<uint8_t>(g.db.data(), g.db.data() + g.db.databaseSize()), before);
  }
}

// Of 131 nodes the first 128 are highlighted and 131 - 128 = 3 are reported as left out. The last
// node, record 130, stays without the mark too, whereas highlightElement sets the mark even when
// the list is full.
TEST(SelectAll, HighlightsUpToTheLimitAndSaysHowManyWereLeftOut) {
  Group g;
  for (int i = 0; i < 131; ++i) g.build.node(i * 40, 100);
  selectAllElements(g.editor);
  EXPECT_EQ(g.editor.highlights.count(), HighlightList::kMaxEntries);
  EXPECT_TRUE(g.editor.highlights.entries.back().isHighlighted());
  EXPECT_FALSE(g.db.recordAt(130).isHighlighted());
  ASSERT_EQ(g.host.messages.size(), 1u);
  EXPECT_EQ(g.host.messages[0].text,
            "Select all highlighted the first 128 elements; 3 were left out (no more can be highlighted at once).");
}

}  // namespace
}  // namespace zuv::test
