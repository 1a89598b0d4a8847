// SPDX-License-Identifier: MIT
// Placement of new elements, driven by the Elements commands and the two placement calls the
// mouse editor makes: every ownership rule's refusal, every effect of an accepted placement,
// the release of a wire, and the push-out of an element dropped on another.
#include "editing/placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/command_ids.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"
#include "view/paint_driver.h"

namespace zuv::test {
namespace {

// Paints at once as the window's synchronous update would, so wire ends get their rings.
struct PaintingHost : FakeHost {
  // Set by Desk once its editor exists, because the editor is built from this host and so cannot
  // be passed in here. It must be set before anything asks for a paint, since paintNow
  // dereferences it.
  Editor* editor = nullptr;
  RecordingSurface surface;
  int paints = 0;
  void paintNow() override {
    ++paints;
    paintDiagram(*editor, surface);
  }
};

// An editor on a host of its own, with helpers that play the mouse. create issues the menu command
// and moves the pending element into place, press adds the button-down, releaseAt the drag and
// button-up, and place chains them. The helpers write positions straight into the record and the
// edit state, so no pointer events are involved and a test can alter fields between two steps.
struct Desk {
  // Must stay above the editor: members are built in declaration order and the editor's
  // initializer takes this host by reference.
  PaintingHost host;
  Editor editor{host};

  Desk() {
    // Comes before onCreate so that a paint requested during creation already finds the editor.
    host.editor = &editor;
    onCreate(editor, kDefaultClientWidth, kDefaultClientHeight);
  }

  // Sets the pointer without moving any element. Callers pair it with centreAt or stretchWire to
  // keep the pointer and the pending element in step.
  void pointAt(int32_t x, int32_t y) {
    editor.edit.pointerX = x;
    editor.edit.pointerY = y;
  }
  // A new element from its menu command, following the pointer to (x, y): an element is
  // centred there, a wire starts there.
  Record create(uint16_t command, int32_t x, int32_t y) {
    // The command leaves the new record in pendingElement. If it left none, the expectation fails
    // and the null record goes back to the caller before its setters are touched.
    onCommand(editor, command);
    Record p = editor.edit.pendingElement;
    EXPECT_TRUE(p) << "command " << command;
    if (!p) return p;
    if (p.isWire()) {
      // The wire starts at the pointer and gets a provisional end 20 units down and right, which
      // puts its middle at (x + 10, y + 10). releaseAt replaces that end later.
      stretchWire(p, x, y, x + 20, y + 20);
    } else {
      centreAt(p, x, y);
    }
    pointAt(x, y);
    return p;
  }
  // The centre and the top-left corner are separate fields, so both are written. The size must
  // already be right: a 4-wide comment centred at 10 gets x = 10 - 2 = 8.
  static void centreAt(Record p, int32_t x, int32_t y) {
    p.setCenterX(x);
    p.setCenterY(y);
    p.setX(x - (p.width() >> 1));
    p.setY(y - (p.height() >> 1));
  }
  // For a wire the width and height fields hold the coordinates of its far end, not a size. The
  // middle is the start plus half the span: from y = 100 to 142 it lies at 121. The two outer
  // bends are left alone, so a test that needs them sets them itself.
  static void stretchWire(Record w, int32_t sx, int32_t sy, int32_t ex, int32_t ey) {
    w.setX(sx), w.setY(sy), w.setWidth(ex), w.setHeight(ey);
    w.setCenterX(sx + ((ex - sx) >> 1)), w.setCenterY(sy + ((ey - sy) >> 1));
  }
  // Button down at the element's position, then the drag out to (x, y) and the release.
  Record press(uint16_t command, int32_t x, int32_t y) {
    // The handle is returned even when the placement is refused. It then refers to a freed record,
    // and that is how the refusal tests can look at its status afterwards.
    Record p = create(command, x, y);
    placeNewElement(editor);
    return p;
  }
  // Works on whatever is pending, so it belongs after an accepted press. A wire keeps its start
  // and has its far end moved to (x, y), while another element is moved there whole.
  void releaseAt(int32_t x, int32_t y) {
    Record p = editor.edit.pendingElement;
    if (p && p.isWire()) {
      stretchWire(p, p.x(), p.y(), x, y);
    } else if (p) {
      centreAt(p, x, y);
    }
    pointAt(x, y);
    releaseNewElement(editor);
  }
  Record place(uint16_t command, int32_t x, int32_t y, int32_t releaseX, int32_t releaseY) {
    Record p = press(command, x, y);
    // After a refused press the mode is no longer EM_NEW_PLACING and there is nothing to release.
    // The record is returned in both cases, so a caller that depends on acceptance checks isInUse.
    if (editor.edit.editMode == EM_NEW_PLACING) releaseAt(releaseX, releaseY);
    return p;
  }
  // Pressed and released at the same point, so the node ends centred on (x, y). The press needs
  // empty space there, or the node would be taken as a clone of what lies under it.
  Record freeNode(int32_t x, int32_t y) { return place(IDM_NODE, x, y, x, y); }
  // The press on the owner's centre settles the ownership; the offset then only says where the
  // child comes to rest. Offsets are chosen so that later presses on the owner's centre still hit
  // the owner and not an earlier child.
  Record child(uint16_t command, Record owner, int32_t dx = 60, int32_t dy = 0) {
    return place(command, owner.centerX(), owner.centerY(), owner.centerX() + dx, owner.centerY() + dy);
  }
  // A node with an owner: a clone of a fresh free node.
  Record clone(int32_t x, int32_t y) { return child(IDM_NODE, freeNode(x, y), 80, 0); }
};

// A copy of the whole record, so a comparison also notices changes in fields that a test does not
// name.
std::vector<uint8_t> bytesOf(Record r) { return {r.data(), r.data() + kRecordSize}; }

// The expected texts are spelled out here instead of being taken from the code under test, so a
// changed word fails a test. This one is expected twice: when a wire is pressed on empty space and
// when its far end is released there.
constexpr std::string_view kWireEnds =
    "Both ends of a wire must be placed on a node or data/hardware element. After selecting a new wire from the "
    "menu, move the mouse cursor over an existing element on the diagram, press the left mouse button, and drag "
    "to place the second end over another element.";
constexpr std::string_view kFree =
    "The only elements that are allowed to be placed \"free\" on the diagram are the Node, the Comment, and the "
    "\"icons\". All other elements must be \"owned\" (and are referred to as \"child\" elements). To place a new "
    "child element after selection from menu, move the mouse cursor over an existing element, press the left "
    "mouse button and drag to where the new element is desired to be located.";
constexpr std::string_view kGeneric =
    "A generic-data element can only attach to a node, and the node must be a function, not in-line code.";
constexpr std::string_view kDatatypeNode =
    "You have tried to attach a node to a datatype-node, which is not allowed. A datatype-node is a child of a "
    "data pointer, used to designate a pointer to a function. The datatype-node is not a function though, and "
    "cannot have anything attached to it.";
constexpr std::string_view kCloneOwner =
    "A child-node (clone) can only be a child of another node, or a pointer-data-element. After selecting menu "
    "\"Element/Node\", move mouse cursor over an existing node (or pointer-data-element) and drag to where the "
    "new child-node is desired to be located.";
constexpr std::string_view kLibrary =
    "A library-function node must be standalone, i.e., it is not allowed to have any attached children.";
// Just the opening of the message. The refusal test compares this many characters and skips the
// length check for it; the end of the text has a test of its own.
constexpr std::string_view kArrayOnPointer =
    "Don't do that. If you want a pointer-to-an-array, don't attach an array element to a pointer element. "
    "Instead, attach an element of the datatype of the cells of the array.";
constexpr std::string_view kStructureChild =
    "No, you can't do that. You have tried to attach a data element to a structure element, however that is not "
    "allowed in this context. The only situation in which you would be allowed to attach data elements to a "
    "structure is when the structure is a template. In the current situation however, the structure is the "
    "datatype specifier (i.e., the child) for another data element and must have a predefined structure type, "
    "selected inside its own dialog box.";
constexpr std::string_view kShareable =
    "When a data/hardware element is first placed, it is owned by a node. Later, you can draw data/hardware wires "
    "to connect the data/hardware element to other nodes, but this can only be done with shareable data/hardware "
    "elements. Go into the data/hardware dialog box (right-click with mouse) and configure it as shareable.";
constexpr std::string_view kDataWireStart =
    "Placing of new data/hardware wires has a restriction. The first end must be on a data or hardware element, "
    "and the destination end on a node. Try again.";
constexpr std::string_view kFlowWire =
    "An execution-flow wire must start and end on a node. After selecting it from the menu, move mouse cursor "
    "over a node, press the left mouse button, and drag destination-end of wire onto another node, then release "
    "the button.";
// The line break before the last sentence is part of the text and is compared with it.
constexpr std::string_view kSingleChild =
    "A pointer-data-element and an array-data-element can only have one child-data-element attached directly, "
    "though they can be chained. The reason is that the child-element defines the datatype of the parent "
    "reference-element, so can only be singular. Structures are an exception, as multiple children directly "
    "attached are the various elements of the structure.\r\nTALVEX is now deleting the new element.";
constexpr std::string_view kDataOwner =
    "A new data element can only be owned by a node or a reference-type data element (pointer, structure, "
    "array). A hardware-interface element can only be owned by a node. Try again.";
// Belongs to the release and not to the press, so it has no row in the refusal table; the test of
// wires released off a node expects it.
constexpr std::string_view kDestination =
    "The destination-end of a wire must be on a node (ALL types of wires must end on a node). When first placing "
    "a hardware/data wire, move mouse over a data/hardware element and drag to a node. When placing an "
    "execution-flow wire, it must start from a node and also end on a node.";

// A refused placement: the would-be owner (none: free) is built first, then the new element
// of `command` is pressed on it.
struct Refusal {
  // Becomes the suffix of the test's name, so it must be unique in the table and, as GoogleTest
  // demands, made of letters and digits.
  const char* name;
  // A plain function pointer, which lets the rows mix the named builders below with lambdas; those
  // lambdas must therefore capture nothing.
  Record (*owner)(Desk&);
  uint16_t command;
  std::string_view message;  // the whole text, or its start where the text ends in a long help
};

// Returns a null record for the rows that press on empty space. The refusal test also compares a
// row's builder with this function to tell whether an owner is expected.
Record none(Desk&) { return {}; }
Record node(Desk& d) { return d.freeNode(100, 100); }
Record libraryNode(Desk& d) {
  Record n = node(d);
  // The kind is set directly on the record, after the node has been placed as an ordinary one.
  n.setFunctionKind(3);
  return n;
}
Record pointer(Desk& d) { return d.child(IDM_POINTER, node(d)); }
// A node pressed on a pointer turns into a datatype-node. The chain ends up in a row: node at x =
// 100, pointer at 160, datatype-node at 220.
Record datatypeNode(Desk& d) { return d.child(IDM_NODE, pointer(d)); }
Record simple(Desk& d) { return d.child(IDM_SIMPLE_VARIABLE, node(d)); }
Record sharedData(Desk& d, uint8_t style) {
  // Data becomes shareable by being placed on a clone, that is, on a node that has an owner
  // itself. The style has to be set after the placement, because placing on a clone clears the
  // bits 0x20 and 0x40.
  Record s = d.child(IDM_SIMPLE_VARIABLE, d.clone(100, 100));
  s.setStyleFlags(style);
  return s;
}

// Each row needs an owner that breaks the rule in question, and several rows differ from an
// accepted placement in one detail. A structure owned by a pointer refuses data, while one owned
// by a node takes it; shared data refuses a wire once bit 0x20 or 0x40 is set in its style.
const Refusal kRefusals[] = {
    {"WireFree", none, IDM_EXEC_FLOW_1WAY, kWireEnds},
    {"DataWireFree", none, IDM_DATA_HARDWARE_WIRE, kWireEnds},
    {"DataFree", none, IDM_SIMPLE_VARIABLE, kFree},
    {"ConditionFree", none, IDM_CONDITION, kFree},
    {"ActionFree", none, IDM_ACTION, kFree},
    {"HardwareFree", none, IDM_HARDWARE_INTERFACE, kFree},
    {"GenericOnData", simple, IDM_GENERIC_DATA, kGeneric},
    {"GenericOnInlineNode", node, IDM_GENERIC_DATA, kGeneric},
    {"NodeOnDatatypeNode", datatypeNode, IDM_NODE, kDatatypeNode},
    {"NodeOnComment", [](Desk& d) { return d.place(IDM_COMMENT, 100, 100, 100, 100); }, IDM_NODE, kCloneOwner},
    {"NodeOnSimpleData", simple, IDM_NODE, kCloneOwner},
    {"NodeOnLibraryNode", libraryNode, IDM_NODE, kLibrary},
    {"ArrayOnPointer", pointer, IDM_ARRAY, kArrayOnPointer},
    {"DataOnStructureOfPointer",
     [](Desk& d) { return d.child(IDM_STRUCTURE, pointer(d), 0, 60); }, IDM_SIMPLE_VARIABLE, kStructureChild},
    {"DataOnDatatypeNode", datatypeNode, IDM_SIMPLE_VARIABLE, kDatatypeNode},
    {"HardwareOnDatatypeNode", datatypeNode, IDM_HARDWARE_INTERFACE, kDatatypeNode},
    {"DataWireOnPrivateData", simple, IDM_DATA_HARDWARE_WIRE, kShareable},
    {"DataWireOnPrivateHardware", [](Desk& d) { return d.child(IDM_HARDWARE_INTERFACE, node(d)); },
     IDM_DATA_HARDWARE_WIRE, kShareable},
    {"DataWireOnFileScopeShared", [](Desk& d) { return sharedData(d, 0x20); }, IDM_DATA_HARDWARE_WIRE, kShareable},
    {"DataWireOnPublicShared", [](Desk& d) { return sharedData(d, 0x40); }, IDM_DATA_HARDWARE_WIRE, kShareable},
    {"DataWireOnNode", node, IDM_DATA_HARDWARE_WIRE, kDataWireStart},
    {"FlowWireOnData", simple, IDM_EXEC_FLOW_1WAY, kFlowWire},
    {"TwoWayWireOnComment", [](Desk& d) { return d.place(IDM_COMMENT, 100, 100, 100, 100); }, IDM_EXEC_FLOW_2WAY,
     kFlowWire},
    {"SignalWireOnSharedData", [](Desk& d) { return sharedData(d, 0); }, IDM_ASYNC_SIGNAL_WIRE, kFlowWire},
    {"DataOnFreeLibraryNode", libraryNode, IDM_SIMPLE_VARIABLE, kLibrary},
    {"HardwareOnFreeLibraryNode", libraryNode, IDM_HARDWARE_INTERFACE, kLibrary},
    {"SecondDataOnPointer",
     [](Desk& d) {
       // The first child goes 60 below the pointer, clear of its centre, so the second press lands
       // on the pointer again and meets the limit of one child.
       Record p = pointer(d);
       d.child(IDM_SIMPLE_VARIABLE, p, 0, 60);
       return p;
     },
     IDM_SIMPLE_VARIABLE, kSingleChild},
    {"SecondDataOnArray",
     [](Desk& d) {
       // The same limit for an array, with two different data types as first and second child: the
       // count matters, not the type.
       Record a = d.child(IDM_ARRAY, node(d));
       d.child(IDM_STRUCTURE, a, 0, 60);
       return a;
     },
     IDM_POINTER, kSingleChild},
    {"DataOnSimpleData", simple, IDM_POINTER, kDataOwner},
    {"HardwareOnData", pointer, IDM_HARDWARE_INTERFACE, kDataOwner},
    {"DataOnComment", [](Desk& d) { return d.place(IDM_COMMENT, 100, 100, 100, 100); }, IDM_STRUCTURE, kDataOwner},
    {"HardwareOnHardware", [](Desk& d) { return d.child(IDM_HARDWARE_INTERFACE, node(d)); }, IDM_HARDWARE_INTERFACE,
     kDataOwner},
};

class PlacementRefusal : public testing::TestWithParam<Refusal> {};

TEST_P(PlacementRefusal, ShowsItsMessageFreesTheElementAndLeavesTheOwnerAlone) {
  const Refusal& c = GetParam();
  Desk d;
  Record owner = c.owner(d);
  // A builder that failed would return a null record and quietly turn the row into a test of free
  // placement, so every row but the free ones insists on an owner.
  if (c.owner != none) {
    ASSERT_TRUE(owner);
  }
  // Building the owner runs real placements. What the host recorded meanwhile is dropped, so the
  // single message expected below comes from the refused press.
  d.host.clear();
  // Everything placed so far must come out of the refusal byte for byte.
  std::vector<std::vector<uint8_t>> before;
  // Taken after the owner is complete and before the new element exists. The refused element must
  // be freed again for the second snapshot to match in number as well as in content.
  d.editor.db.forEachInUse([&](Record r) { before.push_back(bytesOf(r)); });
  // Without an owner the press goes to (-300, -300), where the row has placed nothing.
  const int32_t x = owner ? owner.centerX() : -300, y = owner ? owner.centerY() : -300;

  // No release follows: ownership is judged at the button-down, so the refusal must be complete
  // when this call returns.
  Record p = d.press(c.command, x, y);

  ASSERT_EQ(d.host.messages.size(), 1u);
  const ShownMessage& m = d.host.messages[0];
  EXPECT_EQ(m.text.substr(0, c.message.size()), c.message);
  // Equal length on top of the equal start makes this a comparison of the whole text. The array
  // row is exempt, as its constant holds the start alone.
  if (c.message != kArrayOnPointer) {
    EXPECT_EQ(m.text.size(), c.message.size());
  }
  EXPECT_EQ(m.caption, "");
  EXPECT_EQ(m.icon, MessageIcon::Warning);
  EXPECT_EQ(m.buttons, MessageButtons::Ok);
  EXPECT_FALSE(p.isInUse());
  EXPECT_EQ(p.status(), 0);
  std::vector<std::vector<uint8_t>> after;
  d.editor.db.forEachInUse([&](Record r) { after.push_back(bytesOf(r)); });
  // Covers the owner's child counts, name and kind too: a refusal must come before any of the
  // changes an accepted placement makes to the owner.
  EXPECT_EQ(after, before);
  EXPECT_EQ(d.editor.edit.editMode, EM_IDLE);
  EXPECT_FALSE(d.editor.edit.pendingElement);
  // A refused element must not be left as the last placed one, since its record is free and may be
  // handed to another element.
  EXPECT_FALSE(d.editor.edit.lastPlacedElement);
  EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_FULL);
  // The emptiness test comes first because back() on an empty vector is undefined. The line
  // demands that a repaint was requested and that the latest request does not erase.
  EXPECT_FALSE(d.host.invalidations.empty() || d.host.invalidations.back());  // without erase
  // The check alone gives the same answer.
  EXPECT_EQ(ownershipRefusal(d.editor.db, p, owner), m.text);
}

INSTANTIATE_TEST_SUITE_P(EveryRule, PlacementRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlacementRefusal, TheArrayOnPointerHelpEndsOnChaining) {
  Desk d;
  Record p = pointer(d);
  d.host.clear();
  d.press(IDM_ARRAY, p.centerX(), p.centerY());
  const std::string tail =
      "Note also that data elements must always be cascaded or chained -- only the structure template will allow "
      "more than one data element to be directly attached to it.";
  ASSERT_EQ(d.host.messages.size(), 1u);
  const std::string& text = d.host.messages[0].text;
  // Stops the test on a text that is too short. The sizes are unsigned, so the subtraction below
  // would wrap round and substr would throw.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(PlacementRefusal, ARefusedRecordIsReusedByTheNextElement) {
  Desk d;
  Record p = d.press(IDM_COMMENT, -300, -300);  // free: accepted
  d.releaseAt(-300, -300);
  // Nothing lies at (500, 500), so data pressed there is refused as a free element and its record
  // is released.
  Record refused = d.press(IDM_SIMPLE_VARIABLE, 500, 500);
  ASSERT_FALSE(refused.isInUse());
  // The freed record must be handed out again for the next element, while the comment placed
  // before it, still in use, must not be.
  Record next = d.create(IDM_STRUCTURE, 0, 0);
  EXPECT_EQ(next, refused);
  EXPECT_NE(next, p);
}

TEST(FreePlacement, NodesCommentsAndIconsGoFreeAndAreDraggedOut) {
  for (uint16_t command : {IDM_NODE, IDM_COMMENT, IDM_EXECUTION_ICON, IDM_TEXT_FILE_ICON, IDM_MAKE_ICON}) {
    Desk d;
    Record p = d.press(command, 200, 150);
    EXPECT_TRUE(d.host.messages.empty()) << command;
    EXPECT_EQ(d.editor.edit.editMode, EM_NEW_PLACING) << command;
    EXPECT_EQ(d.editor.edit.lastPlacedElement, p);
    // Both links stay 0 for an element without an owner; a root link is set once there is an owner
    // to follow upward.
    EXPECT_EQ(p.ownerLink(), 0u);
    EXPECT_EQ(p.rootLink(), 0u);
    // Released over empty space the element stays where it was dragged.
    d.releaseAt(260, 190);
    EXPECT_EQ(d.editor.edit.editMode, EM_IDLE);
    EXPECT_FALSE(d.editor.edit.pendingElement);
    EXPECT_EQ(d.editor.edit.lastPlacedElement, p);
    EXPECT_EQ(p.centerX(), 260);
    EXPECT_EQ(p.centerY(), 190);
    EXPECT_TRUE(p.isInUse());
  }
}

TEST(ClonePlacement, AnInlineCodeMasterBecomesANamedFileFunction) {
  Desk d;
  // A fresh node has function kind 0, in-line code, and no name. Cloning needs a function, so the
  // placement has to promote the master before the clone can take over its kind.
  Record master = d.freeNode(100, 100);
  ASSERT_EQ(master.functionKind(), 0);
  master.setReturnedType("U8");
  master.setPassedParams("U8 a, U16 b");
  master.setPrototypePrefix("static");
  master.setPrototypePostfix("reentrant");
  // The signature fields were filled in beforehand, as the clone copies them from its master when
  // it is placed.
  Record clone = d.child(IDM_NODE, master);

  EXPECT_EQ(master.childNodeCount(), 1);
  EXPECT_EQ(master.functionKind(), 1);
  EXPECT_EQ(master.label(), "fnc" + std::to_string(master.elementNumber()));
  EXPECT_EQ(master.styleFlags() & 0x80, 0x80);
  // The visibility is changed together with the generated name. A master that already has a name
  // keeps its own, as the next two tests show.
  EXPECT_EQ(master.nodeVisibility(), 0x02);
  EXPECT_EQ(clone.ownerLink(), master.link());
  EXPECT_EQ(clone.rootLink(), master.link());
  EXPECT_EQ(clone.functionKind(), 1);
  EXPECT_EQ(clone.returnedType(), "U8");
  EXPECT_EQ(clone.passedParams(), "U8 a, U16 b");
  EXPECT_EQ(clone.prototypePrefix(), "static");
  EXPECT_EQ(clone.prototypePostfix(), "reentrant");
  EXPECT_EQ(clone.childNodeCount(), 0);
}

TEST(ClonePlacement, ANamedFunctionMasterKeepsItsNameStyleAndVisibility) {
  Desk d;
  Record master = d.freeNode(100, 100);
  master.setFunctionKind(2);
  master.setLabel("tick");
  master.setKindFlags(0x04);
  Record clone = d.child(IDM_NODE, master);
  // Cloned from the clone, not from the master: the owner link must name the direct parent and the
  // root link the top of the chain, two steps up.
  Record grandchild = d.child(IDM_NODE, clone);

  EXPECT_EQ(master.label(), "tick");
  EXPECT_EQ(master.styleFlags() & 0x80, 0);
  EXPECT_EQ(master.kindFlags(), 0x04);
  EXPECT_EQ(clone.functionKind(), 2);
  EXPECT_EQ(clone.childNodeCount(), 1);
  EXPECT_EQ(grandchild.ownerLink(), clone.link());
  EXPECT_EQ(grandchild.rootLink(), master.link());
  EXPECT_EQ(grandchild.functionKind(), 2);
}

TEST(ClonePlacement, AnInlineMasterWithALabelOnlyBecomesAFunction) {
  Desk d;
  Record master = d.freeNode(100, 100);
  // The kind is still 0 but a name exists. Promotion and naming are decided separately, so the
  // kind becomes 1 while the name, the style bit and the visibility stay as they were.
  master.setLabel("loop");
  d.child(IDM_NODE, master);
  EXPECT_EQ(master.functionKind(), 1);
  EXPECT_EQ(master.label(), "loop");
  EXPECT_EQ(master.styleFlags() & 0x80, 0);
  EXPECT_EQ(master.nodeVisibility(), 0);
}

TEST(DatatypeNodePlacement, ANodeOnAPointerBecomesASmallFunctionType) {
  Desk d;
  Record p = pointer(d);
  // The pointer carries status bit 0x04, which a data child would inherit. The node must end
  // without it, so this proves that the bit is not passed on here.
  p.setStatus(p.status() | 0x04);
  // Created and placed in two steps, so that the status and kind flags can be given values the
  // placement has to overwrite: 0x06 must become exactly 0x08, not be combined with it.
  Record n = d.create(IDM_NODE, p.centerX(), p.centerY());
  n.setStatus(n.status() | 0x04);
  n.setKindFlags(0x06);
  placeNewElement(d.editor);

  EXPECT_EQ(d.editor.edit.editMode, EM_NEW_PLACING);
  // Although it is a node, it counts as the pointer's data child and so uses up the single child a
  // pointer may have.
  EXPECT_EQ(p.childDataCount(), 1);
  EXPECT_EQ(n.kindFlags(), 0x08);
  EXPECT_EQ(n.functionKind(), 1);
  EXPECT_EQ(n.width(), 16);
  EXPECT_EQ(n.height(), 16);
  EXPECT_EQ(n.status() & 0x04, 0);
  EXPECT_EQ(n.ownerLink(), p.link());
  EXPECT_EQ(n.rootLink(), p.rootLink());  // the pointer's node
}

TEST(DataPlacement, OnAFreeNode) {
  Desk d;
  Record n = d.freeNode(100, 100);
  Record v = d.child(IDM_SIMPLE_VARIABLE, n);
  EXPECT_EQ(n.childDataCount(), 1);
  // Data also turns an in-line node into a function and gives it a default name, but unlike a
  // clone it leaves the style bit and the visibility alone.
  EXPECT_EQ(n.functionKind(), 1);
  EXPECT_EQ(n.label(), "fnc" + std::to_string(n.elementNumber()));
  EXPECT_EQ(n.styleFlags() & 0x80, 0);  // only the clone case shows the label as the name
  EXPECT_EQ(n.nodeVisibility(), 0);
  EXPECT_EQ(v.elementType(), ET_DATA);
  EXPECT_EQ(v.status() & 0x04, 0);
  EXPECT_EQ(v.ownerLink(), n.link());
  EXPECT_EQ(v.rootLink(), n.link());
}

TEST(DataPlacement, AFunctionNodeKeepsItsKindAndName) {
  Desk d;
  Record n = d.freeNode(100, 100);
  n.setFunctionKind(2);
  n.setLabel("isr");
  d.child(IDM_GENERIC_DATA, n);
  EXPECT_EQ(n.functionKind(), 2);
  EXPECT_EQ(n.label(), "isr");
  EXPECT_EQ(n.childDataCount(), 1);
}

TEST(DataPlacement, OnAFreeExternalNodeBecomesExternal) {
  for (uint16_t command : {IDM_SIMPLE_VARIABLE, IDM_HARDWARE_INTERFACE}) {
    Desk d;
    Record n = d.freeNode(100, 100);
    // Kind flags 0x06 on a node without an owner pass status bit 0x04 on to its data and hardware.
    // The element type stays the plain one, because becoming shareable takes a clone as owner.
    n.setKindFlags(0x06);
    Record v = d.child(command, n);
    EXPECT_EQ(v.status() & 0x04, 0x04) << command;
    EXPECT_TRUE(v.elementType() == ET_DATA || v.elementType() == ET_HARDWARE);
  }
}

TEST(DataPlacement, OnACloneBecomesShareable) {
  struct Case {
    uint16_t command;
    uint16_t sharedType;
  };
  for (Case c : {Case{IDM_SIMPLE_VARIABLE, ET_SHARED_DATA}, Case{IDM_STRUCTURE, ET_SHARED_DATA},
                 Case{IDM_HARDWARE_INTERFACE, ET_SHARED_HARDWARE}}) {
    Desk d;
    Record clone = d.clone(100, 100);
    clone.setKindFlags(0x06);  // external visibility does not apply to a clone's data
    Record v = d.create(c.command, clone.centerX(), clone.centerY());
    // Both bits are set before the placement to show that it clears them. Left in place, either of
    // them would make the shared element refuse data wires.
    v.setStyleFlags(0x60);
    placeNewElement(d.editor);
    EXPECT_EQ(v.elementType(), c.sharedType) << c.command;
    EXPECT_EQ(v.styleFlags() & 0x60, 0);
    EXPECT_EQ(v.status() & 0x04, 0);
    EXPECT_EQ(clone.childDataCount(), 1);
    // The clone's owner is the free master, which is therefore the top of the chain and the root
    // of the new element.
    EXPECT_EQ(v.rootLink(), clone.ownerLink());
  }
}

TEST(DataPlacement, OnAReferenceDataElement) {
  Desk d;
  Record n = d.freeNode(100, 100);
  Record p = d.child(IDM_POINTER, n);
  p.setStatus(p.status() | 0x04);
  // An arbitrary non-zero index. The child now defines what the pointer refers to, so accepting it
  // has to reset the pointer's own type to 0.
  p.setDataTypeIndex(7);
  Record s = d.child(IDM_STRUCTURE, p, 0, 60);
  EXPECT_EQ(p.childDataCount(), 1);
  EXPECT_EQ(p.dataTypeIndex(), 0);
  // Data on a data element takes bit 0x04 from its direct owner, here the pointer, and not from
  // the node at the root, which does not have it.
  EXPECT_EQ(s.status() & 0x04, 0x04);
  EXPECT_EQ(s.ownerLink(), p.link());
  EXPECT_EQ(s.rootLink(), n.link());

  // A structure owned by a node is a template: it takes any number of members.
  Record t = d.child(IDM_STRUCTURE, n, 0, 80);
  d.child(IDM_SIMPLE_VARIABLE, t, 60, 0);
  Record second = d.child(IDM_ARRAY, t, 60, 40);
  EXPECT_TRUE(second.isInUse());
  EXPECT_EQ(t.childDataCount(), 2);
  EXPECT_EQ(t.status() & 0x04, 0);
  EXPECT_EQ(second.status() & 0x04, 0);

  // An array and a generic element each take one child.
  Record a = d.child(IDM_ARRAY, n, -80, 0);
  // The first child of an array is accepted and counted. A second one is refused, which the
  // SecondDataOnArray row covers.
  Record cell = d.child(IDM_POINTER, a, 0, 60);
  EXPECT_TRUE(cell.isInUse());
  EXPECT_EQ(a.childDataCount(), 1);
}

TEST(RingPlacement, ConditionsAndActionsTakeTheRingUnderThePointer) {
  struct Case {
    uint8_t layout;  // displayPrefs layout of new nodes
    int32_t dy;      // pointer offset from the node's centre
    int ring;
  };
  // Concentric rings 8 units apart around a 32-unit ring 1; totem-pole rings 42 apart.
  for (Case c : {Case{0x00, 0, 1}, Case{0x00, 22, 2}, Case{0x00, 31, 3}, Case{0x08, 0, 1}, Case{0x08, 84, 3},
                 Case{0x04, -42, 2}}) {
    for (uint16_t command : {IDM_CONDITION, IDM_ACTION}) {
      Desk d;
      // Has to precede freeNode: the preference gives a new node its layout and does not affect
      // one that already exists.
      d.editor.db.setDisplayPrefs(c.layout);
      Record n = d.freeNode(100, 100);
      // In the concentric layout ring 1 reaches 16 units from the centre, ring 2 reaches 24 and
      // ring 3 reaches 32, so an offset of 22 falls in ring 2 and 31 in ring 3. In a totem pole
      // ring n is centred 42 * (n - 1) away, so 84 is ring 3; layout 0x04 grows upward, so -42 is
      // ring 2.
      n.setRingCount(3);
      Record p = d.create(command, 100, 100 + c.dy);
      placeNewElement(d.editor);
      EXPECT_EQ(p.ringNumber(), c.ring) << "layout " << int(c.layout) << " dy " << c.dy;
      EXPECT_EQ(p.ownerLink(), n.link());
      // Conditions and actions belong to a ring. They are not counted as data children, and the
      // node stays in-line code.
      EXPECT_EQ(n.childDataCount(), 0);
      EXPECT_EQ(n.functionKind(), 0);
    }
  }
}

TEST(OwnedPlacement, CommentsAndIconsMayBeOwnedByAnything) {
  for (uint16_t command : {IDM_COMMENT, IDM_EXECUTION_ICON, IDM_CONDITION}) {
    Desk d;
    // The owner is a data element, which would refuse a node or further data. The root must then
    // be the node that owns the data, one step further up.
    Record v = simple(d);
    Record c = d.child(command, v, 0, 60);
    EXPECT_TRUE(c.isInUse()) << command;
    EXPECT_EQ(c.ownerLink(), v.link());
    EXPECT_EQ(c.rootLink(), v.ownerLink());
    EXPECT_EQ(v.childDataCount(), 0);
  }
}

TEST(WirePlacement, ADataWireFromShareableData) {
  struct Case {
    uint16_t owner;  // element command of the shareable element
    uint8_t accessBy;
    uint16_t wireType;
  };
  for (Case c : {Case{IDM_SIMPLE_VARIABLE, 1, ET_DATA_WIRE}, Case{IDM_HARDWARE_INTERFACE, 0, ET_DATA_WIRE},
                 Case{IDM_HARDWARE_INTERFACE, 1, ET_HARDWARE_WIRE}}) {
    Desk d;
    Record shared = d.child(c.owner, d.clone(100, 100), 0, 60);
    // On a data or hardware element this field selects the access. A hardware element with 1
    // yields a hardware wire; with 0, or with any data element in the table, the result is a data
    // wire.
    shared.setFunctionKind(c.accessBy);
    Record other = d.freeNode(300, 100);
    Record w = d.press(IDM_DATA_HARDWARE_WIRE, shared.centerX(), shared.centerY());
    ASSERT_EQ(d.editor.edit.editMode, EM_NEW_PLACING);
    // The type is settled at the press, from the element the wire starts on, before a destination
    // is known.
    EXPECT_EQ(w.elementType(), c.wireType);
    EXPECT_EQ(w.ownerLink(), shared.link());
    d.releaseAt(other.centerX(), other.centerY());
    EXPECT_TRUE(d.host.messages.empty());
    EXPECT_TRUE(w.isInUse());
    EXPECT_EQ(w.targetLink(), other.link());
    // A wire refers to the element it starts on but is not counted among its children.
    EXPECT_EQ(shared.childDataCount(), 0);
  }
}

TEST(WirePlacement, ReleasedOnANodeTheWireGetsItsRingsAndIsKept) {
  // (A 2-way wire from ring 1 would break the syntax rules.)
  for (uint16_t command : {IDM_EXEC_FLOW_1WAY, IDM_ASYNC_SIGNAL_WIRE}) {
    Desk d;
    Record a = d.freeNode(100, 100);
    Record b = d.freeNode(300, 100);
    // Set after the node was placed and before the release, so that a second ring exists for the
    // wire's end to land on.
    b.setRingCount(2);
    Record w = d.press(command, 100, 100);
    EXPECT_EQ(w.ownerLink(), a.link());
    EXPECT_EQ(w.rootLink(), a.link());
    // The destination on ring 2 of the grow-down node.
    w.setEndRingNumber(9);
    // Ring 2 is centred 42 below ring 1, at y = 100 + 42 = 142.
    d.releaseAt(300, 142);
    EXPECT_TRUE(d.host.messages.empty());
    EXPECT_TRUE(w.isInUse());
    EXPECT_EQ(w.targetLink(), b.link());
    EXPECT_EQ(w.ringNumber(), 1);
    // The 9 written before the release has been replaced: the end ring is derived from where the
    // wire ends, not kept from the record.
    EXPECT_EQ(w.endRingNumber(), 2);
    EXPECT_EQ(d.editor.edit.editMode, EM_IDLE);
    EXPECT_FALSE(d.editor.edit.pendingElement);
    EXPECT_EQ(d.editor.edit.lastPlacedElement, w);
    // A kept wire is just drawn. The full repaint is for the cases where a record is removed.
    EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_DRAW);
    EXPECT_EQ(a.childNodeCount() + a.childDataCount() + b.childNodeCount() + b.childDataCount(), 0);
  }
}

// The syntax check reads the rings the paint at the release derived: a call must leave from
// a ring above 1, so the same 2-way wire is kept from ring 2 and removed from ring 1.
TEST(WirePlacement, TheSyntaxCheckSeesTheRingsOfTheRelease) {
  for (int startRing : {2, 1}) {
    Desk d;
    Record a = d.freeNode(100, 100);
    a.setRingCount(2);  // grow-down: ring 2 centred at (100, 142)
    Record b = d.freeNode(300, 100);
    // Taken after the ring count was changed, so that whatever differs at the end was caused by
    // the wire.
    const auto before = bytesOf(a);
    // Pressing at y = 142 starts the wire on ring 2, at y = 100 on ring 1. Ownership is accepted
    // in both cases; the two runs part at the release.
    Record w = d.press(IDM_EXEC_FLOW_2WAY, 100, startRing == 2 ? 142 : 100);
    // 3 - startRing is the other ring: 1 for a start on ring 2, and 2 for a start on ring 1. A
    // check that read this stale value would give the opposite answer in both runs.
    w.setRingNumber(uint8_t(3 - startRing));  // stale until the paint
    d.releaseAt(300, 100);
    if (startRing == 2) {
      EXPECT_TRUE(d.host.messages.empty());
      EXPECT_TRUE(w.isInUse());
      EXPECT_EQ(w.ringNumber(), 2);
      EXPECT_EQ(w.targetLink(), b.link());
      EXPECT_EQ(d.editor.edit.lastPlacedElement, w);
    } else {
      ASSERT_EQ(d.host.messages.size(), 1u);
      // rfind with position 0 can match at the very start alone, so this tests the opening words
      // of the message without searching the rest.
      EXPECT_EQ(d.host.messages[0].text.rfind("ZUV syntax error! You are not allowed to start a 2-way", 0), 0u);
      EXPECT_EQ(w.status(), 0);
      EXPECT_FALSE(d.editor.edit.lastPlacedElement);
      EXPECT_EQ(d.editor.redraw.redrawState, REDRAW_FULL);
    }
    EXPECT_EQ(bytesOf(a), before);
    EXPECT_EQ(d.editor.edit.editMode, EM_IDLE);
    EXPECT_FALSE(d.editor.edit.pendingElement);
  }
}

TEST(WirePlacement, ReleasedOffANodeTheWireIsRemoved) {
  struct Case {
    const char* name;
    bool onData;  // over a data element; otherwise over empty space
    std::string_view message;
  };
  for (Case c : {Case{"empty space", false, kWireEnds}, Case{"data element", true, kDestination}}) {
    for (uint16_t command : {IDM_EXEC_FLOW_1WAY, IDM_DATA_HARDWARE_WIRE}) {
      Desk d;
      // Each wire needs a start that accepts it: shareable data for the data wire, a node for the
      // flow wire. Otherwise the press would be refused and the release never reached.
      Record start = command == IDM_DATA_HARDWARE_WIRE ? sharedData(d, 0) : d.freeNode(100, 100);
      Record target = d.child(IDM_SIMPLE_VARIABLE, d.freeNode(400, 300));
      const auto before = bytesOf(start);
      Record w = d.press(command, start.centerX(), start.centerY());
      // Confirms that the press was accepted, so the one message counted below comes from the
      // release.
      ASSERT_EQ(d.editor.edit.editMode, EM_NEW_PLACING) << c.name;
      d.releaseAt(c.onData ? target.centerX() : -500, c.onData ? target.centerY() : -500);
      ASSERT_EQ(d.host.messages.size(), 1u) << c.name;
      EXPECT_EQ(d.host.messages[0].text, c.message);
      EXPECT_EQ(d.host.messages[0].caption, "");
      EXPECT_EQ(w.status(), 0);
      // Removing the wire must leave no trace in the element it started on.
      EXPECT_EQ(bytesOf(start), before);
      EXPECT_EQ(d.editor.edit.editMode, EM_IDLE);
      EXPECT_FALSE(d.editor.edit.pendingElement);
      EXPECT_FALSE(d.editor.edit.lastPlacedElement);
    }
  }
}

TEST(WirePlacement, AOneWayWireFromANodeBackToItselfIsBentOutward) {
  Desk d;
  Record n = d.freeNode(100, 100);
  n.setRingCount(3);
  d.editor.db.setDisplayPrefs(0);  // irrelevant to an existing node
  Record w = d.press(IDM_EXEC_FLOW_1WAY, 100, 100);
  ASSERT_EQ(w.ownerLink(), n.link());
  // Dragged out to ring 2 below the centre; the middle bend lies between the ends.
  Desk::stretchWire(w, 100, 100, 100, 142);
  // With ends at y = 100 and 142 the middle sits at 100 + (42 >> 1) = 121. The bends are placed by
  // hand on either side of it, so that each can be seen to move by the same 63.
  w.setWirePoint1X(100), w.setWirePoint1Y(110);
  w.setWirePoint3X(100), w.setWirePoint3Y(130);
  d.pointAt(100, 142);
  // The wire is owned by the node it is released on, and that is what makes the release bend it
  // outward instead of leaving it lying across the node.
  releaseNewElement(d.editor);

  ASSERT_TRUE(w.isInUse());
  EXPECT_EQ(w.targetLink(), n.link());
  // k = 3 - 1 + 1: the middle (100, 121) is pushed 3 x 21 further from the centre (still
  // within 100 of it), and both bends move the same distance.
  EXPECT_EQ(w.centerX(), 100);
  EXPECT_EQ(w.centerY(), 184);
  EXPECT_EQ(w.wirePoint1Y(), 110 + 63);
  EXPECT_EQ(w.wirePoint3Y(), 130 + 63);
  EXPECT_GT(w.centerY(), n.centerY());
}

TEST(ShapeSameNodeWire, MovesEveryBendAwayAndHoldsTheMiddleNearTheNode) {
  struct Case {
    int rings, startRing;
    int32_t middleX, middleY;  // relative to the node centre (500, 500)
    // The shift is the middle's offset times k, where k = rings - startRing + 1 with the
    // difference taken modulo 256. The middle is then held within 100 of the centre on each axis,
    // but the bends move by the full shift: in the third case the middle goes from 60 to 100, not
    // 120, while the bends still move 60.
    int32_t wantMiddleX, wantMiddleY, wantShiftX, wantShiftY;
  };
  const Case cases[] = {
      {1, 1, 10, -20, 20, -40, 10, -20},          // k = 1
      {4, 2, -10, 5, -40, 20, -30, 15},           // k = 3
      {3, 3, 60, 0, 100, 0, 60, 0},               // clamped at +100 on x
      {1, 0, 2, 1, 6, 3, 4, 2},                   // ring 0: k = (1 - 0) + 1 = 2
      {1, 2, 1, -1, 100, -100, 256, -256},        // (1 - 2) mod 256 = 255: k = 256
      {2, 1, 0, 0, 0, 0, 0, 0},                   // centred: nothing moves
  };
  for (const Case& c : cases) {
    Desk d;
    Record n = d.freeNode(500, 500);
    n.setRingCount(uint8_t(c.rings));
    // The wire is created but never pressed, and shapeSameNodeWire is called directly, so the
    // start ring set by hand below is the one it uses.
    Record w = d.create(IDM_EXEC_FLOW_1WAY, 500, 500);
    w.setRingNumber(uint8_t(c.startRing));
    w.setCenterX(500 + c.middleX), w.setCenterY(500 + c.middleY);
    // These positions have no relation to the middle. The result depends on how far the bends
    // move, not on where they were.
    w.setWirePoint1X(400), w.setWirePoint1Y(410);
    w.setWirePoint3X(600), w.setWirePoint3Y(610);
    shapeSameNodeWire(w, n);
    EXPECT_EQ(w.centerX(), 500 + c.wantMiddleX) << c.rings << "/" << c.startRing;
    EXPECT_EQ(w.centerY(), 500 + c.wantMiddleY) << c.rings << "/" << c.startRing;
    EXPECT_EQ(w.wirePoint1X(), 400 + c.wantShiftX);
    EXPECT_EQ(w.wirePoint1Y(), 410 + c.wantShiftY);
    EXPECT_EQ(w.wirePoint3X(), 600 + c.wantShiftX);
    EXPECT_EQ(w.wirePoint3Y(), 610 + c.wantShiftY);
  }
}

TEST(SeparateFromElement, PushesTheDroppedElementOutAtMost100FromTheCentre) {
  struct Case {
    int rings;
    int32_t px, py;        // the dropped element's centre, relative to E's centre (0, 0)
    int32_t wantX, wantY;  // its centre afterwards
  };
  // A 4 x 4 comment: x = centre - 2, so with k = rings + 1 the centre moves by
  // -(0 - (c - 2)) * k = (c - 2) * k.
  const Case cases[] = {
      {1, 10, -10, 10 + 8 * 2, -10 - 12 * 2},
      {1, 0, 0, -4, -4},  // dropped on the centre: x = -2 pushes it up and left
      {2, 30, 5, 100, 5 + 3 * 3},  // 30 + 28 * 3 held at 100
      {1, 50, -60, 100, -100},         // pushed beyond 100: held at 100
      {3, -40, 10, -100, 10 + 8 * 4},  // -40 - 42 * 4 held at -100
      {1, 200, -300, 100, -100},        // far outside already: brought back to the limit
  };
  for (const Case& c : cases) {
    Desk d;
    // Centred on the origin, so the relative coordinates in the table can be used as they are.
    Record e = d.freeNode(0, 0);
    e.setRingCount(uint8_t(c.rings));
    // Left pending and not released, as a release over the node would already push the comment out
    // once.
    Record p = d.create(IDM_COMMENT, c.px, c.py);
    separateFromElement(e, p);
    EXPECT_EQ(p.centerX(), c.wantX) << c.px << "," << c.py;
    EXPECT_EQ(p.centerY(), c.wantY) << c.px << "," << c.py;
    // The corner has to follow the centre, also after clamping; 2 is half the comment's width of
    // 4.
    EXPECT_EQ(p.x(), c.wantX - 2);
    EXPECT_EQ(p.y(), c.wantY - 2);
  }
}

TEST(SeparateFromElement, AReleaseOnAnotherElementPushesTheNewOneOut) {
  Desk d;
  Record n = d.freeNode(100, 100);
  Record c = d.press(IDM_COMMENT, 300, 300);
  // The release point lies on the one-ring node, so k = 2. The corner is at (102, 94), that is (2,
  // -6) from the node's centre, which moves the comment's centre by (4, -12) to (108, 84).
  d.releaseAt(104, 96);
  // The comment was pressed on empty space and stays free: being dropped on an element moves it
  // but does not give it an owner.
  EXPECT_EQ(c.ownerLink(), 0u);
  EXPECT_EQ(c.centerX(), 104 + (104 - 2 - 100) * 2);
  EXPECT_EQ(c.centerY(), 96 + (96 - 2 - 100) * 2);
  EXPECT_EQ(d.editor.edit.lastPlacedElement, c);
  EXPECT_EQ(d.editor.edit.editMode, EM_IDLE);
  EXPECT_TRUE(n.isInUse());
}

TEST(MakeDefaultLabel, IsFncAndTheElementNumber) {
  Desk d;
  Record n = d.freeNode(0, 0);
  // Includes both ends of the 16-bit range, so the label is checked from one digit up to five. The
  // same node is used throughout, so each call also has to replace the previous label.
  for (uint16_t number : {0, 7, 10, 65535}) {
    n.setElementNumber(number);
    makeDefaultLabel(n);
    EXPECT_EQ(n.label(), "fnc" + std::to_string(number));
  }
}

TEST(PlacementWalks, SurviveOwnerCyclesAndDanglingLinks) {
  Desk d;
  Record a = d.freeNode(100, 100);
  Record b = d.clone(300, 100);
  // A file that lies: the clone's master owns the clone, and a dangling owner link.
  Record master = d.editor.db.resolveLink(b.ownerLink());
  // The clone and its master now own each other, so a climb along the owner links that waits for a
  // link of 0 would never end.
  master.setOwnerLink(b.link());
  // No record in this small diagram answers to this link, so a climb from here breaks off after
  // the first step.
  a.setOwnerLink(12345);
  Record c = d.child(IDM_NODE, b);
  EXPECT_TRUE(c.isInUse());
  // A cycle has no top, so the test does not say which record becomes the root, merely that one is
  // found and the placement finishes.
  EXPECT_NE(c.rootLink(), 0u);
  Record v = d.child(IDM_SIMPLE_VARIABLE, a);
  // With the owner link leading nowhere, the node itself is the last record that can be reached
  // and so counts as the root.
  EXPECT_EQ(v.rootLink(), a.link());
}

}  // namespace
}  // namespace zuv::test
