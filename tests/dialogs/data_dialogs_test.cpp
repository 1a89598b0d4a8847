// SPDX-License-Identifier: MIT
// The data and hardware-interface dialogs: what opening shows, the visibility and lifetime
// radios and the element type they leave, the rules for data owned by data or by a clone,
// the force rules, the type lists, and OK storing field by field.
#include <gtest/gtest.h>

#include "dialogs/array_data_dialog.h"
#include "dialogs/element_fixture.h"
#include "dialogs/generic_data_dialog.h"
#include "dialogs/hardware_dialog.h"
#include "dialogs/pointer_data_dialog.h"
#include "dialogs/simple_data_dialog.h"
#include "dialogs/structure_data_dialog.h"

namespace zuv::test {
namespace {

using D = DataDialog;
using S = SimpleDataDialog;

constexpr char kCloneMessage[] = "Data/hardware elements owned by child-nodes (clones) must be shareable permanent.";
constexpr char kPrivateMessage[] = "A data/resource that is a child of another data/resource must be private";
constexpr char kExternalMessage[] = "Can only force external declaration for public data/hardware resources.";

// Tests build a record here, open the matching dialog on it, act on the controls and press OK,
// then read the record and the host's messages back. The host lasts for the whole test, so a test
// that checks messages more than once clears them in between.
struct DataDialogTest : ::testing::Test, ElementFixture {
  // A data element of the kind owned by owner (a plain node when none is given).
  Record data(uint8_t kind, Record owner = {}, uint16_t type = ET_DATA) {
    if (!owner) owner = node(200, 300, 1);
    Record d = add(type, owner);
    d.setKindFlags(kind);
    // The root is found by walking the owner links, so the owner must be fully linked before this
    // call. For data on a clone the root is the master node, not the clone.
    d.setRootLink(db.findRootOwner(owner).link());
    d.setLabel("tick");
    d.setStatus(0x21);
    return d;
  }
  // A node becomes a clone by having another node as its owner. Both links are set because data()
  // follows the owner link, while the root link is stored separately.
  Record clone() {
    Record master = node(100, 100, 1);
    Record c = node(200, 300, 1);
    c.setOwnerLink(master.link());
    c.setRootLink(master.link());
    return c;
  }
};

TEST_F(DataDialogTest, OpeningShowsTheRecordAndTheDiagramsTables) {
  Record v = data(DK_SIMPLE);
  // The largest 32-bit value has ten digits, exactly the limit of the colour field checked below,
  // so it must be shown uncut.
  v.setColor(4294967295u);
  v.setLabelOffsetX(-5);
  v.setDataTypeIndex(2);
  v.setMemoryTypeIndex(0x34);  // bits 4-7 are not the list's
  v.setInitialValue("7");
  v.setStatus(0x21 | 0x40 | 0x02 | 0x04);
  v.setStyleFlags(0x02);
  db.setMemoryType(2, "");  // the list stops here although later entries are filled
  auto d = open<S>(v);
  apply(*d, {shows(D::kLabel, "tick"), shows(D::kColor, "4294967295"), shows(D::kOffsetX, "-5"),
             shows(S::kInitialValue, "7"), shows(D::kOwner, "main"), shows(D::kElementNumber, "1"),
             isChecked(D::kDisplayName), isChecked(S::kDisplayInitialValue), isChecked(D::kInvisible),
             isChecked(D::kForceNotInstantiated), isChecked(D::kForceExternal), isChecked(D::kPrivate)});
  EXPECT_EQ(d->caption(), "Data configuration: simple variable");
  EXPECT_EQ(d->control(D::kColor)->limit, 10u);
  // Item 0 is the empty choice and table entry n stands at item n + 1. With entry 2 blank the list
  // ends after entries 0 and 1, so the stored low bits, 4, select nothing.
  EXPECT_EQ(d->control(D::kMemoryType)->items, (std::vector<std::string>{"", "data", "idata"}));
  EXPECT_EQ(d->control(D::kMemoryType)->selected, -1);  // index 4 is past the list's end
  const DialogControl& types = *d->control(S::kDataType);
  EXPECT_EQ(types.items.size(), 15u);
  EXPECT_EQ(types.items[0], "bit");
  // The simple dialog has no empty data type: the stored index is the list position, with "bit" at
  // 0. The array dialog shifts this by one.
  EXPECT_EQ(types.selected, 2);
}

// The radio checked on opening for every element type and visibility bits.
TEST_F(DataDialogTest, OpeningChecksTheRadioOfTheTypeAndBits) {
  // The same bit reads differently per type. Bit 7 alone leaves ET_DATA private but makes
  // ET_SHARED_DATA temporary, and 0x60 on shared data shows as public, so bit 6 wins over bit 5.
  // Hardware has no temporary radios to match, so ET_HARDWARE with 0x20 checks none.
  struct Case {
    uint16_t type;
    uint8_t style;
    int radio;  // 0: none
  } cases[] = {
      {ET_DATA, 0x00, D::kPrivate},           {ET_DATA, 0x20, D::kPrivateTemporary},
      {ET_DATA, 0x40, D::kPrivateTemporary},  {ET_DATA, 0x80, D::kPrivate},
      {ET_SHARED_DATA, 0x00, D::kShareable},  {ET_SHARED_DATA, 0x80, D::kShareableTemporary},
      {ET_SHARED_DATA, 0x20, D::kVisibilityFile}, {ET_SHARED_DATA, 0x60, D::kPublic},
      {ET_HARDWARE, 0x00, D::kPrivate},       {ET_HARDWARE, 0x20, 0},
      {ET_SHARED_HARDWARE, 0x00, D::kShareable}, {ET_SHARED_HARDWARE, 0x80, 0},
      {ET_SHARED_HARDWARE, 0x20, D::kVisibilityFile}, {ET_SHARED_HARDWARE, 0x40, D::kPublic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " style " + std::to_string(c.style));
    const bool hardware = c.type == ET_HARDWARE || c.type == ET_SHARED_HARDWARE;
    Record e = data(DK_SIMPLE, {}, c.type);
    e.setStyleFlags(c.style);
    std::unique_ptr<D> d;
    if (hardware) d = open<HardwareDialog>(e);
    else d = open<S>(e);
    // The hardware dialog lacks some of these radios, so each control is looked up before it is
    // compared.
    for (int id : {D::kPrivate, D::kPrivateTemporary, D::kShareable, D::kShareableTemporary, D::kVisibilityFile,
                   D::kPublic})
      if (d->control(id)) EXPECT_EQ(d->checked(id), id == c.radio) << id;
  }
}

// Every radio on a data element owned by a plain node, and on a hardware element: the type
// and bits 5-7 it leaves (bit 7 kept wherever the radio does not name it).
TEST_F(DataDialogTest, EveryVisibilityAndLifetimeGivesItsElementType) {
  // Private on 0xE0 leaves 0x80, because bits 5 and 6 are cleared and bit 7 is kept. Shareable
  // names the lifetime too, so it turns 0xE0 into 0x00. File on 0x80 adds bit 5 and gives 0xA0.
  // With no radio checked the result is that of Public.
  struct Case {
    bool hardware;
    int radio;  // 0: none checked
    uint8_t styleBefore;
    uint16_t type;
    uint8_t styleAfter;
  } cases[] = {
      {false, D::kPrivate, 0xE0, ET_DATA, 0x80},
      {false, D::kPrivateTemporary, 0x00, ET_DATA, 0x20},
      {false, D::kPrivateTemporary, 0x80, ET_DATA, 0xA0},
      {false, D::kShareable, 0xE0, ET_SHARED_DATA, 0x00},
      {false, D::kShareableTemporary, 0x40, ET_SHARED_DATA, 0x80},
      {false, D::kVisibilityFile, 0x80, ET_SHARED_DATA, 0xA0},
      {false, D::kPublic, 0x00, ET_SHARED_DATA, 0x40},
      {false, 0, 0x00, ET_SHARED_DATA, 0x40},
      {true, D::kPrivate, 0x60, ET_HARDWARE, 0x00},
      {true, D::kShareable, 0xE0, ET_SHARED_HARDWARE, 0x00},
      {true, D::kVisibilityFile, 0x00, ET_SHARED_HARDWARE, 0x20},
      {true, D::kPublic, 0x80, ET_SHARED_HARDWARE, 0xC0},
      {true, 0, 0x00, ET_SHARED_HARDWARE, 0x40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("radio " + std::to_string(c.radio) + (c.hardware ? " hardware" : " data"));
    Record e = data(DK_SIMPLE, {}, c.hardware ? ET_HARDWARE : ET_DATA);
    e.setStyleFlags(c.styleBefore);
    std::unique_ptr<D> d;
    if (c.hardware) d = open<HardwareDialog>(e);
    else d = open<S>(e);
    // A click can only check a radio, so the case with none checked is made by clearing the
    // visibility group directly in the controls.
    if (c.radio) d->click(c.radio);
    else
      for (DialogControl& radio : d->controls())
        if (radio.kind == ControlKind::RadioButton && radio.section == "VISIBILITY:") radio.checked = false;
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    EXPECT_EQ(e.elementType(), c.type);
    EXPECT_EQ(e.styleFlags() & 0xE0, c.styleAfter);
    EXPECT_TRUE(editor.diagramChanged);
  }
  // None of these combinations is refused or corrected, so no message may have gathered over the
  // whole table.
  EXPECT_TRUE(host.messages.empty());
}

// A wrong choice on a clone is corrected, not refused: one message appears, the dialog still
// closes, the other fields are stored, and the element ends as shared data with bits 5 to 7 clear.
TEST_F(DataDialogTest, DataOnACloneMustBeShareablePermanent) {
  Record e = data(DK_SIMPLE, clone(), ET_SHARED_DATA);
  auto d = open<S>(e);
  d->click(D::kPublic);
  d->setText(D::kLabel, "count");
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  expectMessages(host, {kCloneMessage});
  EXPECT_EQ(e.elementType(), ET_SHARED_DATA);
  EXPECT_EQ(e.styleFlags() & 0xE0, 0);
  EXPECT_EQ(e.label(), "count");

  host.messages.clear();
  // The record now starts out breaking the rule, but the user picks the one allowed radio. What
  // counts is the choice at OK, so no message follows.
  e.setElementType(ET_DATA);
  e.setStyleFlags(0x20);
  d = open<S>(e);
  d->click(D::kShareable);
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_EQ(e.elementType(), ET_SHARED_DATA);
  EXPECT_EQ(e.styleFlags() & 0xE0, 0);
}

// The child keeps its own bit 7 and takes bit 5 from its parent: a parent with 0x20 gives 0xA0, a
// parent with 0x00 gives 0x80. Under a pointer, its name and initial value are shown empty and
// stored empty as well.
TEST_F(DataDialogTest, DataOwnedByDataIsPrivateWithTheParentsLifetime) {
  for (uint8_t parentStyle : {uint8_t(0x20), uint8_t(0x00)}) {
    SCOPED_TRACE(parentStyle);
    host.messages.clear();
    Record pointer = data(DK_POINTER);
    pointer.setStyleFlags(parentStyle);
    Record child = data(DK_SIMPLE, pointer, ET_SHARED_DATA);
    child.setInitialValue("5");
    child.setStyleFlags(0x80);
    auto d = open<S>(child);
    EXPECT_EQ(d->childOfDataMode(), S::kChildOfPointer);
    // Style 0x80 on shared data would check the temporary shareable radio under a plain node. Here
    // the dialog opens with no such radio checked.
    apply(*d, {shows(D::kLabel, ""), shows(S::kInitialValue, ""), isUnchecked(D::kShareableTemporary),
               isUnchecked(D::kPrivate)});
    EXPECT_TRUE(d->control(D::kLabel)->readOnly);
    EXPECT_TRUE(d->control(S::kInitialValue)->readOnly);
    // 218 does nothing; 223 clears itself and every visibility radio.
    apply(*d, {click(D::kForceNotInstantiated), isUnchecked(D::kForceNotInstantiated), click(D::kShareable),
               click(D::kForceExternal), isUnchecked(D::kForceExternal), isUnchecked(D::kShareable)});
    d->click(D::kVisibilityFile);
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    expectMessages(host, {kPrivateMessage});
    EXPECT_EQ(child.elementType(), ET_DATA);
    EXPECT_EQ(child.styleFlags() & 0xE0, 0x80 | parentStyle);
    EXPECT_EQ(child.label(), "");
    EXPECT_EQ(child.initialValue(), "");
  }
}

TEST_F(DataDialogTest, ForceExternalUnderDataKeepsTheDialogOpenWithTheFieldsStored) {
  Record structure = data(DK_STRUCTURE);
  Record member = data(DK_SIMPLE, structure);
  member.setStyleFlags(0x20);
  auto d = open<S>(member);
  EXPECT_EQ(d->childOfDataMode(), S::kChildOfOtherData);
  // Under a structure the force box stays checked once Public is chosen, unlike under a pointer,
  // where it clears itself. OK then reports the private rule first and the external rule second,
  // and the label has already been stored by then.
  apply(*d, {typeIn(D::kLabel, "x"), click(D::kPublic), click(D::kForceExternal), isChecked(D::kForceExternal)});
  EXPECT_EQ(d->ok(), DialogOutcome::StayOpen);
  expectMessages(host, {kPrivateMessage, kExternalMessage});
  EXPECT_EQ(member.label(), "x");
  EXPECT_EQ(member.styleFlags() & 0xE0, 0x20);  // the visibility was not reached
}

TEST_F(DataDialogTest, ForceRules) {
  {
    SCOPED_TRACE("public and external");
    Record e = data(DK_SIMPLE);
    auto d = open<S>(e);
    // Without "Public" the box does not stay checked, and "Private" is checked for it.
    d->control(D::kPrivate)->checked = false;
    apply(*d, {click(D::kForceExternal), isUnchecked(D::kForceExternal), isChecked(D::kPrivate),
               click(D::kPublic), click(D::kForceExternal), isChecked(D::kForceExternal)});
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    EXPECT_EQ(e.elementType(), ET_SHARED_DATA);
    EXPECT_EQ(e.styleFlags() & 0x60, 0x40);
    EXPECT_EQ(e.status() & 0x04, 0x04);
    SCOPED_TRACE("still checked after the visibility became File");
    // The dialog is reopened on the stored record, so the checked box comes from status bit 2 and
    // not from the earlier click.
    d = open<S>(e);
    apply(*d, {isChecked(D::kForceExternal), click(D::kVisibilityFile)});
    EXPECT_EQ(d->ok(), DialogOutcome::StayOpen);
    expectMessages(host, {kExternalMessage});
    // The new visibility is already in the record although OK kept the dialog open. This differs
    // from data owned by data, where the refusal comes before the visibility is stored.
    EXPECT_EQ(e.styleFlags() & 0x60, 0x20);
  }
  {
    SCOPED_TRACE("not instantiated: grey, then black without fill");
    Record e = data(DK_ARRAY);
    e.setColor(12345);
    auto d = open<ArrayDataDialog>(e);
    d->click(D::kForceNotInstantiated);
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    // Forcing sets style bits 1 and 2 and replaces the colour 12345 with grey. Releasing it clears
    // both bits and sets the colour to 0, so the earlier colour does not come back.
    EXPECT_EQ(e.styleFlags() & 0x06, 0x06);
    EXPECT_EQ(e.color(), 0xC0C0C0u);
    d = open<ArrayDataDialog>(e);
    d->click(D::kForceNotInstantiated);
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    EXPECT_EQ(e.styleFlags() & 0x06, 0);
    EXPECT_EQ(e.color(), 0u);
  }
  {
    SCOPED_TRACE("the data of an external node is external, of another node not");
    Record n = node(200, 300, 1);
    // The two owner states used here differ in bit 2 alone: 0x06 is the external node, 0x02 the
    // other. The box is not clicked before the first OK, so the mark on the data comes from its
    // owner.
    n.setKindFlags(0x06);
    Record e = data(DK_POINTER, n);
    EXPECT_EQ(open<PointerDataDialog>(e)->ok(), DialogOutcome::Close);
    EXPECT_EQ(e.status() & 0x04, 0x04);
    // Reopened, it shows the external mark as forced; unchecked, the owner decides again.
    n.setKindFlags(0x02);
    auto d = open<PointerDataDialog>(e);
    apply(*d, {isChecked(D::kForceExternal), click(D::kForceExternal)});
    EXPECT_EQ(d->ok(), DialogOutcome::Close);
    EXPECT_EQ(e.status() & 0x04, 0);
  }
}

TEST_F(DataDialogTest, TypeListsAndTheirEncodings) {
  {
    SCOPED_TRACE("array: the empty entry is 0, bit is 1, bits 4-7 kept");
    Record a = data(DK_ARRAY);
    // Only the low four bits belong to the list. The empty choice turns 0x35 into 0x30, "bit" then
    // gives 0x31, and "xdata" turns the memory type 0x70 into 0x74.
    a.setDataTypeIndex(0x35);
    a.setPointerMemoryTypeIndex(0x70);
    auto d = open<ArrayDataDialog>(a);
    EXPECT_EQ(d->control(ArrayDataDialog::kDataType)->items.size(), 16u);
    apply(*d, {typeIn(ArrayDataDialog::kDataType, ""), typeIn(D::kMemoryType, "xdata")});
    d->ok();
    EXPECT_EQ(a.dataTypeIndex(), 0x30);
    EXPECT_EQ(a.pointerMemoryTypeIndex(), 0x74);
    d = open<ArrayDataDialog>(a);
    d->setText(ArrayDataDialog::kDataType, "bit");
    d->ok();
    EXPECT_EQ(a.dataTypeIndex(), 0x31);
  }
  {
    SCOPED_TRACE("a reference type lists its kind only and is kept");
    Record v = data(DK_SIMPLE);
    // The plain types take the indexes 0 to 14, so 15 marks a reference, and the reference kind
    // decides which name the list shows. OK must leave the 15 in place.
    v.setDataTypeIndex(15);
    v.setReferenceKind(2);
    v.setInitialValue("old");
    auto d = open<S>(v);
    EXPECT_EQ(d->control(S::kDataType)->items, std::vector<std::string>{"\"structure\""});
    d->setText(S::kInitialValue, "3");
    d->ok();
    EXPECT_EQ(v.dataTypeIndex(), 15);
    EXPECT_EQ(v.initialValue(), "");  // not a pointer: no initial value
    Record a = data(DK_ARRAY);
    a.setDataTypeIndex(15);
    a.setReferenceKind(1);
    auto arr = open<ArrayDataDialog>(a);
    EXPECT_EQ(arr->control(ArrayDataDialog::kDataType)->items, (std::vector<std::string>{"", "\"array\""}));
    EXPECT_EQ(arr->control(ArrayDataDialog::kDataType)->selected, 0);
  }
  {
    SCOPED_TRACE("a memory-type table filled to its last entry lists what bits 0-3 can hold");
    // The empty item and m0 to m14 make 16 items, the most four bits can number. m15 would need
    // item 16, so it is left out. Choosing item 15 over 0x50 gives 0x5F.
    for (uint32_t i = 0; i < 16; ++i) db.setMemoryType(i, "m" + std::to_string(i));
    Record v = data(DK_SIMPLE);
    v.setMemoryTypeIndex(0x50);
    auto d = open<S>(v);
    EXPECT_EQ(d->control(D::kMemoryType)->items.size(), 16u);
    EXPECT_EQ(d->control(D::kMemoryType)->items.back(), "m14");
    d->select(D::kMemoryType, 15);
    d->ok();
    EXPECT_EQ(v.memoryTypeIndex(), 0x5F);
  }
  {
    SCOPED_TRACE("structure types after an empty entry");
    Record s = data(DK_STRUCTURE);
    s.setDataTypeIndex(0);
    auto d = open<StructureDataDialog>(s);
    // Item 0 is the empty entry, so RECT is item 1 and MSG item 2, and 2 is the index stored on
    // OK.
    EXPECT_EQ(d->control(StructureDataDialog::kStructureType)->items[1], "RECT");
    d->setText(StructureDataDialog::kStructureType, "MSG");
    d->setText(StructureDataDialog::kInitializer, "1,2");
    d->ok();
    EXPECT_EQ(s.dataTypeIndex(), 2);
    EXPECT_EQ(s.initializerText(), "1,2");
  }
}

// Locked fields depend on both parent and child. An array under a pointer loses its element count
// as well as its name and initializer, while an array under an array keeps the count.
TEST_F(DataDialogTest, ChildrenOfPointersAndArraysHaveNoNameOfTheirOwn) {
  struct Case {
    uint8_t parent, child;
    std::vector<int> locked;
  } cases[] = {
      {DK_POINTER, DK_POINTER, {D::kLabel}},
      {DK_POINTER, DK_STRUCTURE, {D::kLabel, StructureDataDialog::kInitializer}},
      {DK_ARRAY, DK_STRUCTURE, {D::kLabel, StructureDataDialog::kInitializer}},
      {DK_POINTER, DK_ARRAY, {D::kLabel, ArrayDataDialog::kInitializer, ArrayDataDialog::kElementCount}},
      {DK_ARRAY, DK_ARRAY, {D::kLabel, ArrayDataDialog::kInitializer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.parent) + " owns " + std::to_string(c.child));
    // The label comes from the fixture, and both value texts are filled in below, so an empty
    // field in the dialog shows that it was locked and not that there was nothing to show.
    Record e = data(c.child, data(c.parent));
    e.setInitialValue("4");
    e.setInitializerText("1,2");
    std::unique_ptr<D> d;
    if (c.child == DK_POINTER) d = open<PointerDataDialog>(e);
    else if (c.child == DK_STRUCTURE) d = open<StructureDataDialog>(e);
    else d = open<ArrayDataDialog>(e);
    for (const DialogControl& ctl : d->controls())
      if (ctl.kind == ControlKind::Edit && !ctl.text.empty() && ctl.id < 250) {
        const bool locked = std::count(c.locked.begin(), c.locked.end(), ctl.id) > 0;
        EXPECT_FALSE(locked) << ctl.id;
      }
    for (int id : c.locked) {
      EXPECT_TRUE(d->control(id)->readOnly) << id;
      EXPECT_EQ(d->text(id), "") << id;
    }
  }
}

TEST_F(DataDialogTest, GenericDataComposesInsideTheFunctionUnlessToldOtherwise) {
  Record g = data(DK_GENERIC);
  auto d = open<GenericDataDialog>(g);
  // Opening alone writes to the record: the low two layout bits become 1, for inside the function,
  // and cancelling does not undo that.
  d->cancel();
  EXPECT_EQ(g.layoutFlags() & 3, 1);  // set on opening, also when cancelled
  EXPECT_EQ(d->control(D::kMemoryType), nullptr);
  EXPECT_EQ(d->control(D::kPublic), nullptr);
  EXPECT_FALSE(d->control(GenericDataDialog::kBeforeFunction)->enabled);
  apply(*d, {isChecked(GenericDataDialog::kInsideFunction), isChecked(GenericDataDialog::kDisplayLabel),
             click(GenericDataDialog::kBeforeAllFunctions), click(GenericDataDialog::kDisplayDeclaration),
             typeIn(GenericDataDialog::kDeclaration, "#define N 3\r\n")});
  // Set while the dialog is open, so that the check after OK shows these two bits being cleared by
  // OK itself.
  g.setStyleFlags(0x18);
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_EQ(g.layoutFlags() & 3, 3);
  // The fixture's status 0x21 has bit 5 set, which checks the label display. Choosing the
  // declaration display sets bit 6 and clears bit 5, so the two exclude each other.
  EXPECT_EQ(g.status() & 0x60, 0x40);
  EXPECT_EQ(g.initializerText(), "#define N 3\r\n");
  EXPECT_EQ(g.styleFlags() & 0x18, 0);
  EXPECT_EQ(g.elementType(), ET_DATA);
}

// "Interrupt" is the hardware's access; the wires already drawn from it keep their type
// (placement makes a new wire from it a hardware wire).
TEST_F(DataDialogTest, HardwareInterfaceAccessDescriptionAndTexts) {
  Record n = node(200, 300, 1);
  Record hw = data(DK_SIMPLE, n, ET_SHARED_HARDWARE);
  hw.setDataTypeIndex(1);
  // Longer than the "P1" that replaces it, so leftover characters would show behind the new text.
  hw.setInitializerText("port P1, long old description");
  hw.setStyleFlags(0x18);
  Record user = node(400, 300, 1);
  Record w = add(ET_DATA_WIRE, hw, user);
  auto d = open<HardwareDialog>(hw);
  EXPECT_EQ(d->control(D::kPrivateTemporary), nullptr);
  apply(*d, {isChecked(HardwareDialog::kVariable), shows(HardwareDialog::kDescription, "port P1, long old description"),
             click(HardwareDialog::kInterrupt), typeIn(HardwareDialog::kDescription, "P1"),
             typeIn(HardwareDialog::kDataType, "U8")});
  EXPECT_EQ(d->ok(), DialogOutcome::Close);
  EXPECT_EQ(hw.functionKind(), 1);
  EXPECT_EQ(hw.initializerText(), "P1");
  // "P1" and its terminator fill the first three bytes of the field at 388. The ten bytes after
  // them held old text and must now be zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(hw.data()) + 388 + 3, 10), std::string(10, '\0'));
  EXPECT_EQ(hw.dataTypeIndex(), 1);
  EXPECT_EQ(hw.styleFlags() & 0x18, 0x18);  // the hardware dialog leaves them
  EXPECT_EQ(w.elementType(), ET_DATA_WIRE);
}

// The name is cut to 62 characters and the initial value to 126. The offset field takes three
// characters with the minus sign counted, so "-1234" becomes -12.
TEST_F(DataDialogTest, OverlongTextsAreCutAtTheirLimits) {
  Record v = data(DK_SIMPLE);
  auto d = open<S>(v);
  d->setText(D::kLabel, std::string(100, 'n'));
  d->setText(S::kInitialValue, std::string(300, '1'));
  d->setText(D::kOffsetX, "-1234");
  d->ok();
  EXPECT_EQ(v.label(), std::string(62, 'n'));
  EXPECT_EQ(v.initialValue(), std::string(126, '1'));
  EXPECT_EQ(v.labelOffsetX(), -12);
}

}  // namespace
}  // namespace zuv::test
