// SPDX-License-Identifier: MIT
// The node dialog's record writes.
#include "dialogs/node_store.h"

#include <cstring>
#include <string>

#include "database/number_format.h"
#include "database/record_flags.h"
#include "dialogs/ring_editing.h"
#include "session/editor.h"
#include "session/editor_dialog.h"

namespace zuv {
namespace {

using namespace node_rules;

// Writes the node dialog's values into a node record, one group of fields per function, with no
// state kept between calls. takeOverFromRoot() serves opening and the others serve OK, where their
// order matters: storeTexts() clears the filespec that storeDisplay() then fills, and
// storeFields() replaces the whole style flags and colour, so storeLabelIsFunctionName(), which
// changes a single bit, has to follow it. Ring and layout changes set the node's own fields here
// and leave the moving of attachments to ring_editing.
constexpr int32_t kTotemPoleStep = 42;

constexpr auto zeros = &EditorDialog::zeros;
constexpr auto withBits = &EditorDialog::withBits;

// The node square at its centre, as both layouts start.
void reshape(Record node) {
  // The centre is the fixed point: with centerX 100 the square gets x 84 and reaches to 116.
  node.setWidth(32);
  node.setHeight(32);
  node.setX(node.centerX() - 16);
  node.setY(node.centerY() - 16);
}

}  // namespace

void takeOverFromRoot(Record node, Record owner, Record root) {
  if (!root) return;
  node.setFunctionKind(root.functionKind());
  // The old visibility bits go first, so that file visibility replaces them while the other kind
  // flags survive.
  node.setKindFlags(static_cast<uint8_t>((node.kindFlags() & ~kKindVisibility) | kKindVisibilityFile));
  if (owner && owner.elementType() == ET_NODE) {
    // The four prototype texts (one block of 576 bytes) are the root's.
    constexpr size_t kPrototypesOffset = 324, kPrototypesSize = 576;
    // memmove stays defined even if node and root are the same record and the two ranges coincide.
    std::memmove(node.data() + kPrototypesOffset, root.data() + kPrototypesOffset, kPrototypesSize);
  }
}

void storeTexts(Record node, Record owner, const NodeForm& form) {
  // Zeros over the whole field come first, so nothing of a longer old text outlasts a shorter new
  // one.
  node.setLabel(zeros(Record::labelSize));
  node.setFilespec(zeros(Record::filespecSize));
  node.setLabel(form.label);
  // Without an owner all four prototype texts are stored; with an owner that is not a node, only
  // the returned type and passed parameters; under a node, none.
  if (!owner || owner.elementType() != ET_NODE) {
    node.setReturnedType(zeros(Record::returnedTypeSize));
    node.setReturnedType(form.prototypes[kReturnedText]);
    node.setPassedParams(zeros(Record::passedParamsSize));
    node.setPassedParams(form.prototypes[kPassedText]);
  }
  if (!owner) {
    node.setPrototypePrefix(zeros(Record::prototypePrefixSize));
    node.setPrototypePrefix(form.prototypes[kPrefixText]);
    node.setPrototypePostfix(zeros(Record::prototypePostfixSize));
    node.setPrototypePostfix(form.prototypes[kPostfixText]);
  }
}

void storeDisplay(Record node, const NodeForm& form) {
  // Clears just the bits this form decides; the rest of the status is kept.
  uint8_t status =
      node.status() & ~(kStatusInvisible | kStatusNodeDisplayName | kStatusNodeDisplayFilespec | kStatusFont);
  if (form.invisible) status |= kStatusInvisible;
  if (form.display == kShowName) status |= kStatusNodeDisplayName;
  if (form.display == kShowFilespec) status |= kStatusNodeDisplayFilespec;
  // Font 2 becomes 16. Font 0 needs no bits, as they were cleared above.
  if (form.font > 0) status |= static_cast<uint8_t>(form.font << 3);
  node.setStatus(status);
  node.setStyleFlags(withBits(node.styleFlags(), kStyleFill, form.fill));
  node.setColor(static_cast<uint32_t>(parseNumber(form.color)));
  node.setLabelOffsetX(static_cast<int16_t>(parseNumber(form.offsetX)));
  node.setLabelOffsetY(static_cast<int16_t>(parseNumber(form.offsetY)));
  node.setFilespec(form.filespec);
}

void storeFields(Record node, const NodeFields& fields) {
  node.setStyleFlags(fields.styleFlags);
  node.setColor(fields.color);
  node.setFunctionKind(fields.functionKind);
  node.setKindFlags(fields.kindFlags);
}

bool changeRing(Editor& editor, Record node, RingChange change, int ring) {
  if (change == RingChange::Insert) insertRing(editor, node, ring);
  if (change == RingChange::Delete) return deleteRing(editor, node, ring) != 0;
  return true;
}

void storeLabelIsFunctionName(Record node, bool on) {
  node.setStyleFlags(withBits(node.styleFlags(), kStyleLabelIsFunctionName, on));
}

void switchLayout(Editor& editor, Record node, LayoutSwitch change) {
  if (change.toConcentric) {
    node.setLayoutFlags(node.layoutFlags() & ~kLayoutShape);
    reshape(node);
    // The old steps are read before they are zeroed, because the relayout undoes them: with a Y
    // step of 42, ring 3 moves back by 84.
    const int32_t oldX = node.ringStepX(), oldY = node.ringStepY();
    node.setRingStepX(0);
    node.setRingStepY(0);
    relayoutToConcentric(editor, node, oldX, oldY);
    node.setRingRadiusStep(8);
  }
  // When both switches are set, attachments have been pulled back above before they are spread
  // again here.
  if (!change.toTotemPole) return;
  const bool up = *change.toTotemPole == kGrowUpLayout;
  node.setLayoutFlags(
      static_cast<uint8_t>(node.layoutFlags() | (up ? kLayoutTotemPole : kLayoutTotemPole | kLayoutTotemPoleGrowDown)));
  reshape(node);
  node.setRingRadiusStep(0);
  node.setRingStepX(0);
  // relayoutToTotemPole() reads the steps from the record, so they are stored first. Ring 3 then
  // moves by -84 growing up, or by 84 growing down.
  node.setRingStepY(up ? -kTotemPoleStep : kTotemPoleStep);
  relayoutToTotemPole(editor, node);
}

}  // namespace zuv
