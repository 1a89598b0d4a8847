// SPDX-License-Identifier: MIT
// Taking records for new elements, the defaults of every kind and the signal numbers.
#include "editing/element_commands.h"

#include <gtest/gtest.h>

#include "editing/element_commands.h"
#include "test_diagram.h"

namespace zuv {
namespace {

// Checks how new elements get a record and what is stored in it. A menu command goes through
// createNewElement, which takes a record, either a freed one or a new one at the end depending on
// the kind, applies the defaults of that kind and leaves the element following the mouse. While
// that mode lasts further creations are refused, so the fixture's create puts the editor back to
// idle and tests that look at the mode call createNewElement directly. The later tests cover
// refusal when the block can't grow, the defaults by kind and the choice of signal numbers.
struct Fresh {
  test::FakeHost host;
  Editor editor{host};
  DiagramDatabase& db = editor.db;

  Record create(NewElement kind) {
    Record r = createNewElement(editor, kind);
    editor.edit.editMode = EM_IDLE;  // as if the element had been placed
    return r;
  }
};

TEST(AddElement, ReuseFirstKindsFillHolesAndAppendKindsGrowTheBlock) {
  Fresh f;
  Record comment = f.create(NewElement::Comment);
  // A new database already has ten free records, so the comment takes the first of them and
  // neither the count nor the size changes.
  EXPECT_EQ(comment.index(), 0u);
  EXPECT_EQ(comment.elementNumber(), 0);
  EXPECT_EQ(f.db.recordCount(), 10);
  EXPECT_EQ(f.db.databaseSize(), 24929u);

  Record node = f.create(NewElement::Node);
  EXPECT_EQ(node.index(), 10u);
  EXPECT_EQ(node.elementNumber(), 10);
  EXPECT_EQ(f.db.recordCount(), 11);
  // 11961 + 11 * 1284 = 26085.
  EXPECT_EQ(f.db.databaseSize(), 26085u);  // the 128 spare bytes behind the records are dropped

  deleteElement(f.editor, node);
  // Record 10 has just been freed, yet the node gets 11, because nodes don't look for holes.
  EXPECT_EQ(f.create(NewElement::Node).index(), 11u);  // nodes always go to the end
  deleteElement(f.editor, comment);
  EXPECT_EQ(f.create(NewElement::MakeIcon).index(), 0u);  // the freed record is reused
  EXPECT_EQ(f.create(NewElement::ExecIcon).index(), 1u);
}

TEST(AddElement, FillsTheRecordFromTheEmptyRecord) {
  Fresh f;
  Record r = f.db.recordAt(3);
  // Dirties the whole record, so any byte that addElement fails to overwrite shows up as 0x5A.
  std::fill(r.data(), r.data() + kRecordSize, 0x5A);
  r.setStatus(0);
  // Marks the records before it as taken, which makes record 3 the first hole.
  for (uint32_t i = 0; i < 3; ++i) f.db.recordAt(i).setStatus(1);
  Record taken = addElement(f.db, f.editor.host, false);
  ASSERT_EQ(taken, r);
  std::vector<uint8_t> expected = emptyRecordImage();
  // The empty record carries element number 1; a taken record gets its own index instead.
  expected[6] = 3;  // elementNumber
  EXPECT_EQ(std::vector<uint8_t>(r.data(), r.data() + kRecordSize), expected);
  EXPECT_FALSE(r.isInUse());  // in use only once the defaults are applied
}

TEST(AddElement, DoesNothingWhileAMouseOperationIsInProgress) {
  Fresh f;
  // Called directly and not through the fixture, so the editor stays in the mode that blocks the
  // next two calls. One of these would append and the other would reuse a hole; both are refused
  // without a message.
  ASSERT_TRUE(createNewElement(f.editor, NewElement::Node));
  const std::vector<uint8_t> before = f.db.block();
  EXPECT_FALSE(createNewElement(f.editor, NewElement::Node));
  EXPECT_FALSE(createNewElement(f.editor, NewElement::Comment));
  EXPECT_EQ(f.db.block(), before);
  EXPECT_TRUE(f.host.messages.empty());
}

TEST(AddElement, AppendingClearsTheEditorsReferences) {
  Fresh f;
  Record comment = f.create(NewElement::Comment);
  // Puts the comment into the selection, the focus, the highlights and both redraw lists, so that
  // each of them has something to lose when the node is appended.
  f.editor.edit.selectedElement = comment;
  f.editor.edit.lastPlacedElement = comment;
  f.editor.view.focusElement = comment;
  f.editor.highlights.add(comment);
  f.editor.redraw.eraseList.add(comment);
  f.editor.redraw.drawList.add(comment);
  Record node = f.create(NewElement::Node);
  EXPECT_FALSE(f.editor.edit.selectedElement);
  EXPECT_FALSE(f.editor.edit.lastPlacedElement);
  EXPECT_FALSE(f.editor.view.focusElement);
  EXPECT_EQ(f.editor.highlights.count(), 0u);
  EXPECT_TRUE(f.editor.redraw.eraseList.entries().empty());
  EXPECT_TRUE(f.editor.redraw.drawList.entries().empty());
  EXPECT_EQ(f.editor.edit.pendingElement, node);  // set after the append
}

// A block that cannot grow and a diagram already holding 65535 records are refused alike:
// E012, the diagram unchanged, the references cleared as for every append.
TEST(AddElement, RefusesToGrowWithE012OrTheRecordsLeft) {
  struct Case {
    const char* name;
    std::function<void(Fresh&)> setUp;
    const char* message;
    std::string_view caption;
  };
  // The first limit lies above the current 24929 bytes but below the 26085 that an eleventh record
  // needs, so the existing diagram fits and only the growth fails. The second case reaches the
  // largest value of the 16-bit record count.
  const Case cases[] = {
      {"allocation fails", [](Fresh& f) { f.db.setSizeLimit(25000); },
       "E012: TALVEX cannot add another element to database, as RAM block cannot be resized.",
       kCaptionProgramError},
      {"65535 records",
       [](Fresh& f) {
         f.db.resize(kHeaderSize + kMaxRecords * kRecordSize);
         f.db.setRecordCount(uint16_t(kMaxRecords));
         // Marks the records as in use, so there is no hole left either.
         for (uint32_t i = 0; i < kMaxRecords; ++i) f.db.recordAt(i).setStatus(1);
       },
       "The diagram is too full for this: it needs 1 more element record, and a diagram holds at most 65535, so "
       "only 0 are left. The diagram has not been changed.",
       kCaptionTalvex},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh f;
    c.setUp(f);
    Record comment = f.db.recordAt(0);
    f.editor.edit.selectedElement = comment;
    f.editor.highlights.add(comment);
    const std::vector<uint8_t> before = f.db.block();
    // Both kinds append, so each attempt is refused once, which accounts for the two messages
    // counted below.
    for (NewElement kind : {NewElement::Node, NewElement::Wire}) {
      EXPECT_FALSE(createNewElement(f.editor, kind));
      EXPECT_EQ(f.editor.edit.editMode, EM_IDLE);
    }
    EXPECT_TRUE(f.db.block() == before);
    // The references are dropped even though nothing was added, so callers can't rely on the
    // selection after a refused append.
    EXPECT_FALSE(f.editor.edit.selectedElement);
    EXPECT_EQ(f.editor.highlights.count(), 0u);
    ASSERT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.host.messages[0].text, c.message);
    EXPECT_EQ(f.host.messages[0].caption, c.caption);
    EXPECT_EQ(f.host.messages[0].icon, MessageIcon::Warning);
  }
}

// What each menu command stores; fields not listed keep the empty record's values.
TEST(Defaults, EveryKind) {
  struct Case {
    const char* name;
    NewElement kind;
    uint8_t dataKind;
    uint16_t type;
    uint32_t handlerRow;
    int32_t width, height;
    uint8_t style, kindFlags, mark, ringNumber, dataTypeIndex;
    uint32_t color;
  };
  // The handler rows are multiples of 24. Data kinds differ in kindFlags by steps of 0x20, and a
  // structure also starts at data type 0 instead of 5. Conditions and actions have ring number 0
  // where the other kinds have 1.
  const Case cases[] = {
      {"node", NewElement::Node, 0, 0, 0, 32, 32, 0x00, 0, 0, 1, 5, 0},
      {"simple", NewElement::Data, DK_SIMPLE, 3, 24, 26, 14, 0x00, 0x00, 0, 1, 5, 0},
      {"pointer", NewElement::Data, DK_POINTER, 3, 24, 26, 14, 0x00, 0x20, 0, 1, 5, 0},
      {"structure", NewElement::Data, DK_STRUCTURE, 3, 24, 26, 14, 0x00, 0x40, 0, 1, 0, 0},
      {"array", NewElement::Data, DK_ARRAY, 3, 24, 26, 14, 0x00, 0x60, 0, 1, 5, 0},
      {"generic", NewElement::Data, DK_GENERIC, 3, 24, 12, 14, 0x00, 0x80, 0, 1, 5, 0},
      {"hardware", NewElement::Hardware, 0, 50, 48, 26, 14, 0x00, 0, 0, 1, 5, 0},
      {"comment", NewElement::Comment, 0, 30, 72, 4, 4, 0x00, 0, 0, 1, 5, 0},
      {"condition", NewElement::Condition, 0, 32, 96, 4, 4, 0x00, 0, 1, 0, 5, 0},
      {"action", NewElement::Action, 0, 33, 120, 4, 4, 0x00, 0, 0, 0, 5, 0},
      {"exec icon", NewElement::ExecIcon, 0, 60, 168, 48, 48, 0x14, 0, 0, 1, 5, 255},
      {"text-file icon", NewElement::TextFileIcon, 0, 61, 192, 48, 48, 0x0C, 0, 0, 1, 5, 0xFF00FF},
      {"make icon", NewElement::MakeIcon, 0, 62, 216, 48, 48, 0x0C, 0, 0, 1, 5, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh f;
    // Has to be set before the call, since it selects which data element is made; the other kinds
    // pass 0.
    f.editor.edit.newDataKind = c.dataKind;
    Record r = createNewElement(f.editor, c.kind);
    ASSERT_TRUE(r);
    EXPECT_EQ(f.editor.edit.pendingElement, r);
    EXPECT_EQ(f.editor.edit.editMode, EM_NEW_FOLLOWING);
    EXPECT_EQ(r.status(), 0x21);
    EXPECT_EQ(r.elementType(), c.type);
    EXPECT_EQ(r.handlerRow(), c.handlerRow);
    EXPECT_EQ(r.width(), c.width);
    EXPECT_EQ(r.height(), c.height);
    EXPECT_EQ(r.styleFlags(), c.style);
    EXPECT_EQ(r.kindFlags(), c.kindFlags);
    EXPECT_EQ(r.markFlags(), c.mark);
    EXPECT_EQ(r.ringNumber(), c.ringNumber);
    EXPECT_EQ(r.dataTypeIndex(), c.dataTypeIndex);
    EXPECT_EQ(r.color(), c.color);
    EXPECT_EQ(r.ringCount(), 1);
    EXPECT_EQ(r.referenceKind(), 1);
  }
}

TEST(Defaults, NodeLayoutFollowsDisplayPrefs) {
  struct Case {
    uint8_t prefs;
    uint8_t layout;
    int32_t stepX, stepY, radiusStep;
  };
  // The choice depends on the bits under 0x0C: 0x0B has the same ones set as 0x08 and gives the
  // same result. 0x00 and 0x0C both store layout 0 and differ only in the radius step, 8 against
  // 0.
  const Case cases[] = {
      {0x00, 0x00, 0, 0, 8},
      {0x04, 0x04, 0, -42, 0},
      {0x08, 0x0C, 0, 42, 0},
      {0x0B, 0x0C, 0, 42, 0},  // other bits are not the layout
      {0x0C, 0x00, 0, 0, 0},   // never produced by the preferences: no ring fields set
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.prefs));
    Fresh f;
    f.db.setDisplayPrefs(c.prefs);
    Record r = createNewElement(f.editor, NewElement::Node);
    EXPECT_EQ(r.layoutFlags(), c.layout);
    EXPECT_EQ(r.ringStepX(), c.stepX);
    EXPECT_EQ(r.ringStepY(), c.stepY);
    EXPECT_EQ(r.ringRadiusStep(), c.radiusStep);
  }
}

TEST(Defaults, WiresLieOnADiagonalFromTheirStart) {
  struct Case {
    NewElement kind;
    uint16_t wireType;
    uint16_t type;
    uint8_t style;
  };
  // The inter-task marker isn't stored as a type: it becomes type 10 with the extra style bit
  // 0x20. A data wire gets type 15 although the wire type chosen in the editor is 10.
  const Case cases[] = {
      {NewElement::Wire, 10, 10, 0x01},
      {NewElement::Wire, 11, 11, 0x01},
      {NewElement::Wire, 13, 13, 0x01},
      {NewElement::Wire, 14, 14, 0x01},
      {NewElement::Wire, kInterTaskWireMarker, 10, 0x21},
      {NewElement::DataWire, 10, 15, 0x01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wireType);
    Fresh f;
    f.editor.edit.newWireType = c.wireType;
    Record w = createNewElement(f.editor, c.kind);
    ASSERT_TRUE(w);
    EXPECT_EQ(w.index(), 10u);
    EXPECT_EQ(w.elementType(), c.type);
    EXPECT_EQ(w.styleFlags(), c.style);
    EXPECT_EQ(w.handlerRow(), 144u);
    // For a wire, width and height hold the coordinates of its far end, not a size. The points
    // advance by (10, -10) from the start, which puts that end at (40, -40).
    EXPECT_EQ(std::vector<int32_t>({w.x(), w.y(), w.wirePoint1X(), w.wirePoint1Y(), w.centerX(), w.centerY(),
                                    w.wirePoint3X(), w.wirePoint3Y(), w.width(), w.height()}),
              std::vector<int32_t>({0, 0, 10, -10, 20, -20, 30, -30, 40, -40}));
  }
  // The points are computed from the record's start point.
  Fresh f;
  Record r = addElement(f.db, f.editor.host, true);
  // The start must be in place before the defaults are applied. From (100, -7) the far end becomes
  // 100 + 40 = 140 and -7 - 40 = -47.
  r.setX(100), r.setY(-7);
  applyWireDefaults(r, ET_SYNC_WIRE);
  EXPECT_EQ(r.wirePoint1X(), 110);
  EXPECT_EQ(r.wirePoint3Y(), -37);
  EXPECT_EQ(r.width(), 140);
  EXPECT_EQ(r.height(), -47);
}

// This kind is turned down before a record is taken, so the block keeps its bytes and the editor
// doesn't enter placing mode.
TEST(Defaults, MutexWireCreatesNothing) {
  Fresh f;
  const std::vector<uint8_t> before = f.db.block();
  EXPECT_FALSE(createNewElement(f.editor, NewElement::MutexWire));
  EXPECT_EQ(f.db.block(), before);
  EXPECT_EQ(f.editor.edit.editMode, EM_IDLE);
}

TEST(SignalNumbers, SmallestEvenNumberNotUsedByAnotherSignalWire) {
  Fresh f;
  f.editor.edit.newWireType = ET_SIGNAL_WIRE;
  Record first = f.create(NewElement::Wire);
  f.editor.edit.newWireType = ET_SIGNAL_WIRE_2WAY;
  Record second = f.create(NewElement::Wire);
  EXPECT_EQ(first.signalNumber(), 0);
  EXPECT_EQ(first.replySignalNumber(), 1);
  EXPECT_EQ(second.signalNumber(), 2);
  EXPECT_EQ(second.replySignalNumber(), 3);
  deleteElement(f.editor, first);
  // Freeing the first wire releases 0 again, and the lowest gap wins over continuing with 4.
  EXPECT_EQ(f.create(NewElement::Wire).signalNumber(), 0);

  // Only in-use signal wires other than the new one count, and only their even numbers.
  test::TestDiagram d;
  Record wire = d.add(ET_SIGNAL_WIRE);
  wire.setSignalNumber(0);
  d.add(ET_SIGNAL_WIRE).setSignalNumber(4);
  d.add(ET_SIGNAL_WIRE_2WAY).setSignalNumber(2);
  d.add(ET_SYNC_WIRE).setSignalNumber(6);
  d.add(ET_SIGNAL_WIRE).setSignalNumber(7);
  Record freed = d.add(ET_SIGNAL_WIRE);
  freed.setSignalNumber(6);
  freed.setStatus(0);
  // Leaving out the wire itself, 2 and 4 are taken and 0 is free. With no wire to leave out, 0 is
  // taken too and the answer is 6: the sync wire and the freed wire holding 6 don't count, and
  // neither does the odd 7.
  EXPECT_EQ(nextFreeSignalNumber(d.db, wire), 0);
  EXPECT_EQ(nextFreeSignalNumber(d.db, Record()), 6);
}

}  // namespace
}  // namespace zuv
