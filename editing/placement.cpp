// SPDX-License-Identifier: MIT
// Placement of a new element: the ownership rules in their fixed order, the bookkeeping an
// accepted owner takes on, the release that fixes a position or a wire's destination, and
// the removal of a refused element.
#include "editing/placement.h"

#include <cstring>

#include "database/number_format.h"
#include "database/record_flags.h"
#include "editing/release_verdict.h"
#include "editing/repaint_requests.h"
#include "editing/wire_syntax.h"
#include "session/editor.h"
#include "view/hit_testing.h"
#include "view/integer_math.h"
#include "view/paint_driver.h"
#include "view/terminal_snapping.h"

namespace zuv {

namespace {

// Refusal texts. The rule functions below hand one of these back when a placement is not allowed
// and an empty view when it is, so emptiness is the verdict and no refusal may have an empty text.
// This one serves both ends of a wire: a start on empty ground and a release on empty ground.
constexpr std::string_view kWireEndsMessage =
    "Both ends of a wire must be placed on a node or data/hardware element. After selecting a new wire from the "
    "menu, move the mouse cursor over an existing element on the diagram, press the left mouse button, and drag "
    "to place the second end over another element.";
constexpr std::string_view kFreePlacementMessage =
    "The only elements that are allowed to be placed \"free\" on the diagram are the Node, the Comment, and the "
    "\"icons\". All other elements must be \"owned\" (and are referred to as \"child\" elements). To place a new "
    "child element after selection from menu, move the mouse cursor over an existing element, press the left "
    "mouse button and drag to where the new element is desired to be located.";
constexpr std::string_view kGenericDataMessage =
    "A generic-data element can only attach to a node, and the node must be a function, not in-line code.";
constexpr std::string_view kDatatypeNodeMessage =
    "You have tried to attach a node to a datatype-node, which is not allowed. A datatype-node is a child of a "
    "data pointer, used to designate a pointer to a function. The datatype-node is not a function though, and "
    "cannot have anything attached to it.";
constexpr std::string_view kCloneOwnerMessage =
    "A child-node (clone) can only be a child of another node, or a pointer-data-element. After selecting menu "
    "\"Element/Node\", move mouse cursor over an existing node (or pointer-data-element) and drag to where the "
    "new child-node is desired to be located.";
constexpr std::string_view kLibraryNodeMessage =
    "A library-function node must be standalone, i.e., it is not allowed to have any attached children.";
constexpr std::string_view kArrayOnPointerMessage =
    "Don't do that. If you want a pointer-to-an-array, don't attach an array element to a pointer element. "
    "Instead, attach an element of the datatype of the cells of the array. For a pointer to an array of simple "
    "variables attach a simple variable, and for a pointer to an array of structures attach a structure. For a "
    "pointer to an array of pointers attach a pointer element. For a pointer to an array of pointers to "
    "functions attach a pointer element, and attach a node to that pointer as its datatype-node. Note also that "
    "data elements must always be cascaded or chained -- only the structure template will allow more than one "
    "data element to be directly attached to it.";
constexpr std::string_view kStructureChildMessage =
    "No, you can't do that. You have tried to attach a data element to a structure element, however that is not "
    "allowed in this context. The only situation in which you would be allowed to attach data elements to a "
    "structure is when the structure is a template. In the current situation however, the structure is the "
    "datatype specifier (i.e., the child) for another data element and must have a predefined structure type, "
    "selected inside its own dialog box.";
constexpr std::string_view kShareableWireMessage =
    "When a data/hardware element is first placed, it is owned by a node. Later, you can draw data/hardware wires "
    "to connect the data/hardware element to other nodes, but this can only be done with shareable data/hardware "
    "elements. Go into the data/hardware dialog box (right-click with mouse) and configure it as shareable.";
constexpr std::string_view kDataWireStartMessage =
    "Placing of new data/hardware wires has a restriction. The first end must be on a data or hardware element, "
    "and the destination end on a node. Try again.";
constexpr std::string_view kFlowWireMessage =
    "An execution-flow wire must start and end on a node. After selecting it from the menu, move mouse cursor "
    "over a node, press the left mouse button, and drag destination-end of wire onto another node, then release "
    "the button.";
constexpr std::string_view kSingleDataChildMessage =
    "A pointer-data-element and an array-data-element can only have one child-data-element attached directly, "
    "though they can be chained. The reason is that the child-element defines the datatype of the parent "
    "reference-element, so can only be singular. Structures are an exception, as multiple children directly "
    "attached are the various elements of the structure.\r\nTALVEX is now deleting the new element.";
constexpr std::string_view kDataOwnerMessage =
    "A new data element can only be owned by a node or a reference-type data element (pointer, structure, "
    "array). A hardware-interface element can only be owned by a node. Try again.";
constexpr std::string_view kWireDestinationMessage =
    "The destination-end of a wire must be on a node (ALL types of wires must end on a node). When first placing "
    "a hardware/data wire, move mouse over a data/hardware element and drag to a node. When placing an "
    "execution-flow wire, it must start from a node and also end on a node.";

// Both lines hold values of functionKind(), which is read differently by element type: 1 is a
// normal function on a node but interrupt access on a hardware element. Test the element type
// before comparing.
constexpr uint8_t kInlineCode = 0, kNormalFunction = 1, kLibraryFunction = 3;
constexpr uint8_t kAccessByInterrupt = 1;  // a hardware element's "ACCESS BY:"
// The node texts copied from a master to its clone: returned type to postfix, one block.
constexpr uint32_t kPrototypeBlockOffset = 324, kPrototypeBlockSize = 576;

bool isNode(Record r) { return r.elementType() == ET_NODE; }
// Data owned by a child node is stored as ET_SHARED_DATA (see applyOwnership), so a test for data
// on the diagram has to accept both types. An element still being placed is compared with ET_DATA
// alone, because the shared type is given only after acceptance.
bool isDataElement(Record r) { return r.elementType() == ET_DATA || r.elementType() == ET_SHARED_DATA; }
bool isDataOfKind(Record r, uint8_t kind) { return isDataElement(r) && r.dataKind() == kind; }
// The mark is set by applyOwnership when a node is placed on a pointer; such a node may own no
// further node, data or hardware element.
bool hasDatatypeMark(Record r) { return r.kindFlags() & kKindDatatypeNode; }
bool hasOwner(Record r) { return r.ownerLink() != 0; }
// The kinds that ownershipRefusal lets stand without an owner. For these a null owner is a normal
// result, and their owner and root links are then left as they were.
bool isFreeKind(uint16_t t) {
  return t == ET_NODE || t == ET_COMMENT || t == ET_EXEC_ICON || t == ET_TEXTFILE_ICON || t == ET_MAKE_ICON;
}
bool isFlowOrSignalWire(uint16_t t) {
  return t == ET_SYNC_WIRE || t == ET_SYNC_WIRE_2WAY || t == ET_SYNC_WIRE_2WAY_B || t == ET_SIGNAL_WIRE ||
         t == ET_SIGNAL_WIRE_2WAY || t == ET_MUTEX_WIRE;
}

// What a node, a data element or a hardware element may not be placed on.
std::string_view nodeOrDataRefusal(const DiagramDatabase& db, Record p, Record o) {
  const uint16_t t = p.elementType();
  if (t == ET_NODE) {
    // This comes before the owner-type tests so that a node on a datatype-node gets the specific
    // text. It would otherwise be accepted: a datatype-node is a node and its function kind is
    // normal, not library.
    if (isNode(o) && hasDatatypeMark(o)) return kDatatypeNodeMessage;
    if (!isNode(o) && !isDataOfKind(o, DK_POINTER)) return kCloneOwnerMessage;
    if (isNode(o) && o.functionKind() == kLibraryFunction) return kLibraryNodeMessage;
  } else if (t == ET_DATA) {
    if (isDataOfKind(o, DK_POINTER) && p.dataKind() == DK_ARRAY) return kArrayOnPointerMessage;
    // A structure takes data children as a template, when it has no owner or its owner is not
    // data. Under another data element, say pointer -> structure, it names that element's
    // datatype, and a further child is refused.
    if (isDataOfKind(o, DK_STRUCTURE)) {
      // resolveLink only reads the block.
      const Record structureOwner = const_cast<DiagramDatabase&>(db).resolveLink(o.ownerLink());
      if (structureOwner && isDataElement(structureOwner)) return kStructureChildMessage;
    }
    if (hasDatatypeMark(o)) return kDatatypeNodeMessage;
  } else if (t == ET_HARDWARE) {
    if (hasDatatypeMark(o)) return kDatatypeNodeMessage;
  }
  return {};
}

// Where a wire may start.
std::string_view wireStartRefusal(Record p, Record o) {
  const uint16_t t = p.elementType(), ot = o.elementType();
  if (t == ET_DATA_WIRE) {
    const bool shareable = ot == ET_SHARED_DATA || ot == ET_SHARED_HARDWARE;
    // A clear bit means shareable here. applyOwnership clears it when data or hardware is placed
    // on a child node, so such an element accepts data wires at once; with the bit set the same
    // element is refused with the advice to configure it.
    if (shareable && (o.styleFlags() & kStyleDataShareability) == 0) return {};
    if (shareable || ot == ET_DATA || ot == ET_HARDWARE) return kShareableWireMessage;
    return kDataWireStartMessage;
  }
  // Data wires have already returned above. A wire type in neither group passes without a
  // restriction on its start.
  if (isFlowOrSignalWire(t) && !isNode(o)) return kFlowWireMessage;
  return {};
}

// Which owners a data or hardware element accepts: nodes other than free library functions,
// and reference data with room for another child.
std::string_view dataOwnerRefusal(Record p, Record o) {
  const uint16_t t = p.elementType();
  if (t != ET_DATA && t != ET_HARDWARE) return {};
  // Only a library node without an owner is refused. A library node that is itself a child of
  // another node may own data and hardware, although nodeOrDataRefusal still keeps further nodes
  // off it.
  if (isNode(o)) return !hasOwner(o) && o.functionKind() == kLibraryFunction ? kLibraryNodeMessage : std::string_view{};
  const uint8_t kind = o.dataKind();
  const bool reference = kind == DK_POINTER || kind == DK_STRUCTURE || kind == DK_ARRAY || kind == DK_GENERIC;
  if (t == ET_DATA && isDataElement(o) && reference) {
    // A structure may have several members, the other reference kinds one child. A datatype-node
    // on a pointer raises the same count, so a pointer that carries one has count 1 and refuses a
    // data child as well.
    if (kind != DK_STRUCTURE && o.childDataCount() >= 1) return kSingleDataChildMessage;
    return {};
  }
  return kDataOwnerMessage;
}

// Turns an in-line code node into a normal function; an unnamed one gets "fnc<number>".
void makeFunction(Record node, bool asCloneMaster) {
  // As the master of a clone, a node that is already a function is left alone, even when unnamed.
  // An unnamed in-line node gets the default label, the mark that the label is the function name,
  // and file visibility in place of its old visibility bits. The other path, for a new data or
  // hardware child, names any unnamed node and leaves style and visibility as they are.
  if (asCloneMaster) {
    if (node.functionKind() != kInlineCode) return;
    node.setFunctionKind(kNormalFunction);
    if (!node.label().empty()) return;
    makeDefaultLabel(node);
    node.setStyleFlags(node.styleFlags() | kStyleLabelIsFunctionName);
    node.setKindFlags(uint8_t((node.kindFlags() & ~kKindVisibility) | kKindVisibilityFile));
    return;
  }
  if (node.functionKind() == kInlineCode) node.setFunctionKind(kNormalFunction);
  if (node.label().empty()) makeDefaultLabel(node);
}

// The bookkeeping of an accepted placement of P on O.
void applyOwnership(Editor& editor, Record p, Record o) {
  DiagramDatabase& db = editor.db;
  // Runs after the ownership rules have accepted P and before the release, with O non-null. The
  // links are written for every type. Child counts rise for nodes, data and hardware but not for
  // wires, so a wire refused later can be removed without correcting its owner.
  p.setOwnerLink(o.link());
  p.setRootLink(db.findRootOwner(o).link());
  const uint16_t t = p.elementType();
  if (t == ET_NODE && isNode(o)) {
    o.setChildNodeCount(uint8_t(o.childNodeCount() + 1));
    // The master must become a function before its kind is copied: a clone placed on in-line code
    // (kind 0) then receives 1. In the opposite order the clone would stay in-line code under a
    // function.
    makeFunction(o, true);
    p.setFunctionKind(o.functionKind());
    std::memmove(p.data() + kPrototypeBlockOffset, o.data() + kPrototypeBlockOffset, kPrototypeBlockSize);
  } else if (t == ET_NODE) {
    // On a pointer: the node names the pointed-to function type.
    o.setChildDataCount(uint8_t(o.childDataCount() + 1));
    // This replaces the whole flag byte, so visibility and other bits the new node had are dropped
    // along with it.
    p.setKindFlags(kKindDatatypeNode);
    p.setFunctionKind(kNormalFunction);
    p.setWidth(16);
    p.setHeight(16);
    p.setStatus(uint8_t(p.status() & ~kStatusExternal));
  } else if ((t == ET_DATA || t == ET_HARDWARE) && isNode(o)) {
    o.setChildDataCount(uint8_t(o.childDataCount() + 1));
    // The owner's own owner decides the type. On a free node, new data stays ET_DATA and
    // wireStartRefusal turns data wires away; on a child node it becomes ET_SHARED_DATA with the
    // bit cleared, and they may start there.
    if (hasOwner(o)) {
      p.setElementType(t == ET_DATA ? ET_SHARED_DATA : ET_SHARED_HARDWARE);
      p.setStyleFlags(uint8_t(p.styleFlags() & ~kStyleDataShareability));
    } else if (o.nodeVisibility() == kKindVisibilityExternal) {
      p.setStatus(uint8_t(p.status() | kStatusExternal));
    }
    makeFunction(o, false);
  } else if (t == ET_DATA) {
    o.setChildDataCount(uint8_t(o.childDataCount() + 1));
    // External status passes down a data chain one placement at a time: data on an external node
    // is marked external, and data placed on that data takes the mark from it.
    if (o.status() & kStatusExternal) p.setStatus(uint8_t(p.status() | kStatusExternal));
    o.setDataTypeIndex(0);
  } else if (t == ET_CONDITION || t == ET_ACTION) {
    int32_t x = editor.edit.pointerX, y = editor.edit.pointerY;
    // Only the returned ring number is kept; whatever x and y hold after the call is not used, so
    // the element does not move here.
    p.setRingNumber(uint8_t(snapNode(editor, o, x, y)));
  } else if (t == ET_DATA_WIRE && o.elementType() == ET_SHARED_HARDWARE && o.functionKind() == kAccessByInterrupt) {
    // The type changes after the start rules have run, because wireStartRefusal checks
    // shareability only for ET_DATA_WIRE.
    p.setElementType(ET_HARDWARE_WIRE);
  }
}

// Shows a refusal in a warning box without caption text.
void showRefusal(Editor& editor, std::string_view message) {
  editor.host.messageBox(message, "", MessageIcon::Warning, MessageButtons::Ok);
}

// Paints the new element over, frees its record and returns to idle.
void removeNewElement(Editor& editor, Record p) {
  // The erase pass runs while the record still has its status and position; clearing the status
  // first would leave nothing to paint over. The editor's references to P are dropped last, so
  // neither the pointer handlers nor Ctrl+Delete reach a freed record.
  scheduleErase(editor, p);
  erasePassNow(editor);
  requestFullRepaint(editor, false);
  p.setStatus(0);
  editor.edit.pendingElement = {};
  editor.edit.lastPlacedElement = {};
  editor.edit.editMode = EM_IDLE;
}

void refuse(Editor& editor, Record p, std::string_view message) {
  showRefusal(editor, message);
  removeNewElement(editor, p);
}

// |a - b| within 100: a moved to b - 100 or b + 100 otherwise.
int64_t clampWithin100(int64_t value, int64_t centre) {
  // With centre 100, a value of 250 gives a difference of -150 and becomes 200, and -20 gives 120
  // and becomes 0. The 64-bit arguments keep the difference of two 32-bit positions from
  // overflowing.
  if (centre - value > 100) return centre - 100;
  if (centre - value < -100) return centre + 100;
  return value;
}

// The release of a new wire over element E: its destination, then the syntax check.
void releaseWire(Editor& editor, Record p, Record e) {
  // E is an existing element here; the caller handles a release on empty ground. A refused wire is
  // removed with its message.
  if (const RuleVerdict verdict = releaseVerdict(p, e); !verdict.allowed()) {
    refuse(editor, p, verdict.messages.front());
    return;
  }
  p.setTargetLink(e.link());
  // A wire that starts and ends on the same node would lie across it, so it is pushed outward
  // before its first drawing.
  if (p.ownerLink() == e.link()) shapeSameNodeWire(p, e);
  editor.edit.editMode = EM_IDLE;
  editor.edit.pendingElement = {};
  // Drawing derives the ring numbers at both ends, which the syntax check reads.
  scheduleDraw(editor, p);
  drawPassNow(editor);
  settleWireEnds(editor, p);
  // This removal shows no message of its own. It also clears lastPlacedElement, which still named
  // the wire.
  if (!checkWireSyntax(editor, p)) {
    removeNewElement(editor, p);
    return;
  }
  scheduleDrawNearby(editor);
  scheduleDraw(editor, p);
  requestDrawPass(editor);
}

}  // namespace

// The first rule that objects supplies the text, so the order decides which message the user sees.
// Generic data on a pointer, for instance, gets the generic-data text and never reaches the
// general owner rule.
std::string_view ownershipRefusal(const DiagramDatabase& db, Record p, Record o) {
  const uint16_t t = p.elementType();
  if (!o) {
    if (isFreeKind(t)) return {};
    return p.isWire() ? kWireEndsMessage : kFreePlacementMessage;
  }
  if (isDataOfKind(p, DK_GENERIC) && (!isNode(o) || o.functionKind() == kInlineCode)) return kGenericDataMessage;
  if (std::string_view m = nodeOrDataRefusal(db, p, o); !m.empty()) return m;
  if (std::string_view m = wireStartRefusal(p, o); !m.empty()) return m;
  return dataOwnerRefusal(p, o);
}

RuleVerdict ownershipVerdict(const DiagramDatabase& db, Record p, Record o) {
  return refusalVerdict(o ? kOwnershipRule : kFreePlacementRule, p, ownershipRefusal(db, p, o));
}

RuleVerdict releaseVerdict(Record p, Record e) { return refusalVerdict(kWireDestinationRule, p, releaseRefusal(p, e)); }

std::string_view releaseRefusal(Record p, Record e) {
  if (!p.isWire()) return {};
  if (!e) return kWireEndsMessage;
  return isNode(e) ? std::string_view{} : kWireDestinationMessage;
}

void placeNewElement(Editor& editor) {
  EditorState& edit = editor.edit;
  const Record p = edit.pendingElement;
  edit.lastPlacedElement = p;
  if (!p) {
    edit.editMode = EM_IDLE;
    return;
  }
  // Hit-testing skips the pending element, so this finds what lies under P and not P itself. It
  // must therefore run before pendingElement is cleared; the release relies on the same thing.
  const Record o = elementAtPoint(editor, edit.pointerX, edit.pointerY);
  if (const RuleVerdict verdict = ownershipVerdict(editor.db, p, o); !verdict.allowed()) {
    refuse(editor, p, verdict.messages.front());
    return;
  }
  // A null O that passed the verdict means a free kind: nothing is linked, and the element simply
  // goes on to be dragged.
  if (o) applyOwnership(editor, p, o);
  edit.editMode = EM_NEW_PLACING;
}

void releaseNewElement(Editor& editor) {
  EditorState& edit = editor.edit;
  const Record p = edit.pendingElement;
  if (p) {
    const Record e = elementAtPoint(editor, edit.pointerX, edit.pointerY);
    if (!e) {
      // On empty ground a wire is refused for want of a destination, while other elements stay
      // where they were dragged. Both wire paths return early because they set the mode and
      // pending element themselves.
      if (p.isWire()) {
        refuse(editor, p, releaseRefusal(p, e));
        return;
      }
    } else {
      // The old picture is erased before separateFromElement changes the position; afterwards the
      // erase would cover the new place and leave the old picture standing.
      scheduleErase(editor, p);
      erasePassNow(editor);
      if (p.isWire()) {
        releaseWire(editor, p, e);
        return;
      }
      separateFromElement(e, p);
      // The erase pass painted over the element it was dropped on and its neighbours too.
      scheduleDrawNearby(editor);
      scheduleDraw(editor, e);
      scheduleDraw(editor, p);
      requestDrawPass(editor);
    }
  }
  // lastPlacedElement still names P, so Ctrl+Delete can take it back.
  edit.editMode = EM_IDLE;
  edit.pendingElement = {};
}

void makeDefaultLabel(Record element) {
  element.setLabel("fnc" + formatDecimalFrom(element.elementNumber(), 5));
}

void separateFromElement(Record e, Record p) {
  // P moves away from E's centre by its offset times the ring count plus one, so more rings push
  // it further. The offset is taken from P's left and top edges. With E centred at 100, one ring,
  // and P 20 wide at x 90, the centre goes from 100 to 100 - 10 * 2 = 80 and x becomes 70. An
  // offset of 0 moves nothing on that axis.
  const int64_t k = int64_t(e.ringCount()) + 1;
  int64_t cx = int64_t(p.centerX()) - (int64_t(e.centerX()) - p.x()) * k;
  int64_t cy = int64_t(p.centerY()) - (int64_t(e.centerY()) - p.y()) * k;
  cx = clampWithin100(narrow(cx), e.centerX());
  cy = clampWithin100(narrow(cy), e.centerY());
  p.setCenterX(narrow(cx));
  p.setCenterY(narrow(cy));
  // Left and top are derived again from the limited centre, so the box and its centre stay in
  // step.
  p.setX(narrow(cx - (p.width() >> 1)));
  p.setY(narrow(cy - (p.height() >> 1)));
}

void shapeSameNodeWire(Record wire, Record node) {
  // The further inside its ring lies, the further the wire is pushed. With 3 rings and ring 1 the
  // factor is 3; on the outermost ring it is 1. The cast keeps the difference within 0 to 255.
  const int64_t k = int64_t(uint8_t(node.ringCount() - wire.ringNumber())) + 1;
  // Both shifts are taken from the wire's centre before it moves. Node centre 100, wire centre 110
  // and factor 2 give dx = -20, so points 1 and 3 and the centre all move 20 outward, the centre
  // to 130.
  const int64_t dx = (int64_t(node.centerX()) - wire.centerX()) * k;
  const int64_t dy = (int64_t(node.centerY()) - wire.centerY()) * k;
  wire.setWirePoint1X(narrow(wire.wirePoint1X() - dx));
  wire.setWirePoint1Y(narrow(wire.wirePoint1Y() - dy));
  wire.setWirePoint3X(narrow(wire.wirePoint3X() - dx));
  wire.setWirePoint3Y(narrow(wire.wirePoint3Y() - dy));
  // The limit of 100 from the node's centre applies to the wire's middle alone; points 1 and 3
  // keep the full shift.
  wire.setCenterX(narrow(clampWithin100(narrow(wire.centerX() - dx), node.centerX())));
  wire.setCenterY(narrow(clampWithin100(narrow(wire.centerY() - dy), node.centerY())));
}

}  // namespace zuv
