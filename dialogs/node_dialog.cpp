// SPDX-License-Identifier: MIT
// The node dialog.
#include "dialogs/node_dialog.h"
#include "platform/translation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "database/number_format.h"
#include "database/record_flags.h"
#include "dialogs/property_dialog.h"
#include "dialogs/ring_editing.h"
#include "session/editor.h"

namespace zuv {
namespace {

using N = NodeDialog;

enum RadioGroup { kDisplayGroup = 1, kFontGroup, kFillGroup, kActionGroup, kKindGroup, kVisibilityGroup, kLayoutGroup };

constexpr int kKindIds[] = {N::kInline, N::kNormal, N::kIsr, N::kLibrary};
constexpr int kActionIds[] = {N::kActionAutoFile, N::kActionCustomFile, N::kActionCommand, N::kActionChildDiagram};
constexpr int kFontIds[] = {N::kFont1, N::kFont15, N::kFont2, N::kFont4};
constexpr int kPrototypeIds[] = {N::kReturned, N::kPrefix, N::kPassed, N::kPostfix};
enum Kind { kInlineKind = 0, kNormalKind = 1, kIsrKind = 2, kLibraryKind = 3 };
enum Action { kAutoFile = 0, kCustomFile = 1, kCommand = 2, kChildDiagram = 3 };
enum Layout { kConcentricLayout, kGrowUpLayout, kGrowDownLayout, kCustomLayout };

constexpr uint8_t kStatusDisplayName = 0x20, kStatusDisplayFilespec = 0x40;
constexpr uint32_t kFirstNodeColor = 65535;  // yellow: the first node of a thread
constexpr uint32_t kColorCustomFile = 16711935, kColorCommand = 255, kColorChildDiagram = 16776960;

constexpr std::string_view kChildDiagramNeedsNames =
    "ERROR: You have selected the open-diagram double-click option, however there must also be entries in \"Node "
    "label\" and \"Filespec\" fields.  The former becomes the label of the matching node in the linked-to diagram. "
    "The latter is the \".ZUV\" filename of the diagram to be opened.";
constexpr std::string_view kCustomFileNeedsFilespec =
    "You have selected double-click action to open a file with a custom filename, however you haven't entered the "
    "filename into the \"Filespec\" edit box.";
constexpr std::string_view kFirstNodeAction =
    "ERROR: The first node in a thread is allowed to have the double-click action of auto-filename-generation or "
    "open-diagram only.";
constexpr std::string_view kOneRingAction =
    "For \"execute command\" and \"open child diagram\" double-click action, the node must have only one "
    "ring.\r\nFor \"auto-filename\" and \"custom-filename\" double-click action, the node may have more than one "
    "ring.";
constexpr std::string_view kInlineWarning =
    "WARNING: you have just changed a function to inline code. Be aware that an inline code-block cannot have "
    "attached data/hardware elements. If you have these, either delete them, or change this node back to a "
    "function.\r\nAlso, if you are changing a library function node to inline code, this is most likely "
    "inappropriate. A library (API) function must be a function. Ditto for an ISR function.";
constexpr std::string_view kInlineMaster =
    "You have tried to change the node to inline code, however, the node is master (root) of a clone-chain, and "
    "must be a normal or ISR function.";
constexpr std::string_view kInlineClone =
    "You have tried to change the node-type to inline-code. However, a child-node (clone) must be a function.";
constexpr std::string_view kInlineDiagram =
    "As you have selected double-click action of \"diagram\", the node must be a function. It cannot be in-line "
    "code. Further, this version of TALVEX requires the node to be a library-function.";
constexpr std::string_view kInlineFill =
    "Sorry, an in-line-code node isn't allowed to have any color-fill. ANY color inside ring-1 of a node "
    "designates the node is a function.";
constexpr std::string_view kNormalRestored =
    "You have tried to change the function-type to a normal function. However, this is a child-node (clone), and "
    "the function-type must be the same as the master (root) node in the clone-chain. TALVEX has restored the "
    "function-type correctly.";
constexpr std::string_view kIsrRestored =
    "You have tried to change the function-type to an ISR. However, this is a child-node (clone), that must be the "
    "same type as the master (root) node in the clone-chain. TALVEX has restored the node-type correctly.";
constexpr std::string_view kLibraryRings =
    "You have tried to change the node to a library function. However, a library function is an external "
    "function, i.e., does not have its code in this diagram. Therefore,it is not appropriate for the node to have "
    "rings. Delete all rings, any attached data/hardware elements, then you can make it into a library function "
    "node.";
constexpr std::string_view kLibraryOwner =
    "You have tried to change the node-type to \"library function\".However, a library function cannot be a child "
    "of another node. A library function is an external function, and it is simply drawn as a standalone (free) "
    "node on the diagram, without any rings or code.";
constexpr std::string_view kLibraryMaster =
    "You have tried to change the node-type to a library function. However, the node is master (root) of a "
    "clone-chain and must be a normal or ISR function (as must the clones). A library function must be a "
    "standalone node.";
constexpr std::string_view kLibraryData =
    "A library-function node must be standalone, i.e., have no child nodes (clones). Nor may it have any attached "
    "data/hardware resources. TALVEX will not allow you to make this selection.";
constexpr std::string_view kExternalResources =
    "An external function (normal, ISR, or library), does not have its code in this file (current thread of "
    "diagram). Therefore any attached data/hardware resources must also be marked as external. TALVEX detects "
    "that the node does have resources attached, but won't check them individually until code generation is "
    "performed. You right now make sure they are external via their dialog boxes.";
constexpr std::string_view kExternalRings =
    "You are trying to make a function-node external, but it has more than one ring. Rings >1 means that the node "
    "has internal code, whereas an external function has no code defined in this diagram.";
constexpr std::string_view kInsertOnClone =
    "You have tried to add a ring to a child-node (clone). You can only add rings to \"free\" or master nodes. The "
    "ZUV language principle is that a child-node inherits the code of the parent, and does not itself have any "
    "code.";
constexpr std::string_view kInsertOnExternal =
    "External functions do not have code in this diagram. Therefore a function-node that is external cannot have "
    "more than one ring.";
constexpr std::string_view kRingTooLarge =
    "You have entered a number that is too large. You can insert a ring after any existing ring, or delete any "
    "existing ring. The innermost ring is number 1, increasing outward.";
constexpr std::string_view kDeleteRingOne =
    "You are not allowed to delete ring number one. This is the innermost ring.";
constexpr std::string_view kDeleteWiredRing =
    "Sorry, you are not allowed to delete a ring if it has wires on it. Delete or move the wires first.";

constexpr int32_t kTotemPoleStep = 42;

int layoutOf(Record node) {
  const uint8_t f = node.layoutFlags();
  if (!(f & 0x04)) return kConcentricLayout;
  switch (f & 0x18) {
    case 0x00: return kGrowUpLayout;
    case 0x08: return kGrowDownLayout;
    default: return kCustomLayout;
  }
}

}  // namespace

NodeDialog::NodeDialog(Editor& editor) : EditorDialog(editor) {
  constexpr const char* kLabelSection = "Label";
  addEdit(kLabel, ZUV_TRANSLATE_NOOP("zuv", "Enter a label for the node:"), 62, kLabelSection).width = 32;
  addRadio(kDisplayName, ZUV_TRANSLATE_NOOP("zuv", "Display name"), kDisplayGroup, kLabelSection);
  addRadio(kDisplayFilespec, ZUV_TRANSLATE_NOOP("zuv", "Display Filespec"), kDisplayGroup, kLabelSection).sameRow =
      true;
  addRadio(kDisplayNeither, ZUV_TRANSLATE_NOOP("zuv", "neither"), kDisplayGroup, kLabelSection).sameRow = true;
  const char* fonts[] = {"Font x1", "Font x1.5", "Font x2", "Font x4"};
  for (int i = 0; i < 4; ++i) addRadio(kFontIds[i], fonts[i], kFontGroup, kLabelSection).sameRow = i > 0;
  addCheckBox(kInvisible, ZUV_TRANSLATE_NOOP("zuv", "Invisible"), kLabelSection).enabled = false;
  addCheckBox(kLabelIsFunctionName, ZUV_TRANSLATE_NOOP("zuv", "Label is function-name"), kLabelSection).sameRow = true;
  addEdit(kOffsetX, ZUV_TRANSLATE_NOOP("zuv", "X offset:"), 3, kLabelSection).width = 4;
  auto& offsetY = addEdit(kOffsetY, ZUV_TRANSLATE_NOOP("zuv", "Y offset:"), 3, kLabelSection);
  offsetY.width = 4;
  offsetY.sameRow = true;

  constexpr const char* kInfo = "Element";
  for (auto [id, label] : {std::pair{kFileNumber, "File #:"}, {kElementNumber, "Element number:"},
                           {kOwner, "Who owns me?"}}) {
    auto& c = addEdit(id, label, 0, kInfo);
    c.readOnly = true;
    c.width = id == kOwner ? 20 : 6;
    c.column = 1;
  }

  constexpr const char* kFill = "Fill";
  addRadio(kNoFill, ZUV_TRANSLATE_NOOP("zuv", "No fill"), kFillGroup, kFill);
  addRadio(kColorFill, ZUV_TRANSLATE_NOOP("zuv", "Color fill"), kFillGroup, kFill).sameRow = true;
  DialogControl& color = addEdit(kColor, ZUV_TRANSLATE_NOOP("zuv", "32-bit color (dec):"), 9, kFill);
  color.width = 11;
  color.colorValue = true;

  constexpr const char* kKind = "Function";
  const char* kinds[] = {"Inline code", "Normal function", "ISR function", "Library function"};
  for (int i = 0; i < 4; ++i) addRadio(kKindIds[i], kinds[i], kKindGroup, kKind).column = 1;

  constexpr const char* kVisibility = "Visibility";
  addRadio(kVisibilityFile, ZUV_TRANSLATE_NOOP("zuv", "File"), kVisibilityGroup, kVisibility).column = 2;
  addRadio(kVisibilityPublic, ZUV_TRANSLATE_NOOP("zuv", "Public"), kVisibilityGroup, kVisibility);
  addCheckBox(kVisibilityExternal, ZUV_TRANSLATE_NOOP("zuv", "External"), kVisibility).enabled = false;

  constexpr const char* kRings = "Rings";
  const std::pair<int, const char*> layouts[] = {{kConcentric, "Concentric rings"}, {kGrowUp, "Totem-pole, grow-up"},
                                                 {kGrowDown, "Totem-pole, grow-down"}, {kCustom, "Custom"}};
  for (size_t i = 0; i < 4; ++i) {
    auto& radio = addRadio(layouts[i].first, layouts[i].second, kLayoutGroup, kRings);
    radio.column = 3;
    radio.sameRow = i % 2 == 1;
  }
  control(kCustom)->enabled = false;
  addCheckBox(kInsertRing, ZUV_TRANSLATE_NOOP("zuv", "Insert a ring (after)"), kRings);
  addCheckBox(kDeleteRing, ZUV_TRANSLATE_NOOP("zuv", "Delete ring"), kRings).sameRow = true;

  constexpr const char* kAction = "Double-click action";
  const char* actions[] = {"Open a textfile, automatic filename", "Open a textfile, custom filename", "Command",
                           "Open a child .ZUV diagram"};
  for (int i = 0; i < 4; ++i) addRadio(kActionIds[i], actions[i], kActionGroup, kAction).sameRow = i % 2 == 1;
  control(kActionCommand)->enabled = false;
  addEdit(kFilespec, ZUV_TRANSLATE_NOOP("zuv", "Filespec:"), 126, kAction).width = 60;

  constexpr const char* kPrototype = "Prototype";
  addEdit(kReturned, ZUV_TRANSLATE_NOOP("zuv", "Returned:"), 62, kPrototype).width = 24;
  addEdit(kPrefix, ZUV_TRANSLATE_NOOP("zuv", "Prefix:"), 62, kPrototype).width = 24;
  auto& passed = addEdit(kPassed, ZUV_TRANSLATE_NOOP("zuv", "Passed:"), 382, kPrototype);
  passed.width = 60;
  addEdit(kPostfix, ZUV_TRANSLATE_NOOP("zuv", "postfix:"), 62, kPrototype).width = 24;
  control(kPrefix)->sameRow = true;
  const DiagramDatabase& db = editor.db;
  const std::pair<int, const char*> lists[] = {{kAffixList, "Func. post/prefix*"}, {kMemoryTypeList, "Memory type*"},
                                               {kDataTypeList, "Data type*"}, {kStructureTypeList, "Structure type*"}};
  for (size_t i = 0; i < 4; ++i) {
    DialogControl c;
    c.id = lists[i].first;
    c.kind = ControlKind::ComboBox;
    c.label = lists[i].second;
    c.section = kPrototype;
    c.sameRow = i % 2 == 1;
    add(std::move(c));
  }
  control(kAffixList)->items = listUpToEmpty(8, [&](uint32_t i) { return db.functionAffix(i); });
  control(kMemoryTypeList)->items = listUpToEmpty(16, [&](uint32_t i) { return db.memoryType(i); });
  control(kDataTypeList)->items = listUpToEmpty(16, [&](uint32_t i) { return db.primitiveType(i); });
  control(kStructureTypeList)->items = listUpToEmpty(13, [&](uint32_t i) { return db.structureType(i); });
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "*FUTURE: may select from listboxes. NOW: type full prototype strings."),
            kPrototype);
}

void NodeDialog::open() {
  DiagramDatabase& db = editor().db;
  node_ = editor().edit.dialogElement;
  hitRing_ = editor().view.snap.hitRingNumber;
  if (!node_) return;
  Record node = node_;
  Record root = db.resolveLink(node.rootLink());
  Record owner = db.resolveLink(node.ownerLink());
  hasOwner_ = bool(owner);
  hasRoot_ = bool(root);
  levelZero_ = node.flowLevel() == 0;
  // A clone (or datatype-node) has its root's function kind and file visibility.
  if (root) {
    node.setFunctionKind(root.functionKind());
    node.setKindFlags(static_cast<uint8_t>((node.kindFlags() & ~kKindVisibility) | kKindVisibilityFile));
  }
  const bool cloneOfNode = owner && owner.elementType() == ET_NODE;
  if (cloneOfNode && root) {
    // The four prototype texts (one block of 576 bytes) are the root's.
    constexpr size_t kPrototypesOffset = 324, kPrototypesSize = 576;
    std::memmove(node.data() + kPrototypesOffset, root.data() + kPrototypesOffset, kPrototypesSize);
  }

  show(kLabel, node.label());
  const uint8_t status = node.status(), style = node.styleFlags();
  control(status & kStatusDisplayName     ? kDisplayName
          : status & kStatusDisplayFilespec ? kDisplayFilespec
                                            : kDisplayNeither)
      ->checked = true;
  control(kFontIds[(status & kStatusFont) >> 3])->checked = true;
  control(kInvisible)->checked = status & kStatusInvisible;
  control(kLabelIsFunctionName)->checked = style & kStyleLabelIsFunctionName;
  control(style & kStyleFill ? kColorFill : kNoFill)->checked = true;
  show(kColor, formatSigned(static_cast<int32_t>(node.color())));
  show(kOffsetX, formatSigned(node.labelOffsetX()));
  show(kOffsetY, formatSigned(node.labelOffsetY()));
  show(kFileNumber, formatDecimalFrom(node.fileNumber(), 5));
  show(kElementNumber, formatDecimalFrom(node.elementNumber(), 5));
  if (owner == node && (status & kStatusExternal)) show(kOwner, "EXTERNAL");
  else if (owner) show(kOwner, owner.label());
  std::string_view filespec = node.filespec();
  filespec.remove_prefix(std::min(filespec.find_first_not_of(' '), filespec.size()));
  show(kFilespec, filespec);
  show(kReturned, node.returnedType());
  show(kPrefix, node.prototypePrefix());
  show(kPassed, node.passedParams());
  show(kPostfix, node.prototypePostfix());

  const uint8_t kind = node.functionKind();
  choices_.kind = kind <= kLibraryKind ? kind : -1;
  const uint8_t visibility = node.kindFlags() & kKindVisibility;
  choices_.file = visibility == kKindVisibilityFile;
  choices_.isPublic = visibility == kKindVisibilityPublic;
  choices_.external = visibility == kKindVisibilityExternal;
  if (kind == kLibraryKind || levelZero_) choices_.action = (style & kStyleAction) >> 3;
  else control(kFilespec)->readOnly = true;  // shown, and stored again as shown
  if (kind == kLibraryKind) {
    setPrototypesReadOnly(true, false);
    choices_.file = choices_.isPublic = false;
    choices_.external = true;
  } else if (kind == kInlineKind) {
    setPrototypesReadOnly(true, false);
  }
  if (cloneOfNode) {
    setPrototypesReadOnly(true, false);
    control(kFilespec)->readOnly = true;
  } else if (owner) {
    // A datatype-node under a pointer: only its returned type and parameters are its own.
    setPrototypesReadOnly(true, false);
    control(kReturned)->readOnly = control(kPassed)->readOnly = false;
    control(kLabel)->readOnly = true;
    control(kFilespec)->readOnly = true;
    choices_.file = false;
  }
  const int layoutIds[] = {kConcentric, kGrowUp, kGrowDown, kCustom};
  control(layoutIds[layoutOf(node)])->checked = true;
  showChoices();
}

void NodeDialog::showChoices() {
  for (int i = 0; i < 4; ++i) {
    control(kKindIds[i])->checked = choices_.kind == i;
    control(kActionIds[i])->checked = choices_.action == i;
  }
  control(kVisibilityFile)->checked = choices_.file;
  control(kVisibilityPublic)->checked = choices_.isPublic;
  control(kVisibilityExternal)->checked = choices_.external;
}

void NodeDialog::setPrototypesReadOnly(bool readOnly, bool clear) {
  for (int id : kPrototypeIds) {
    control(id)->readOnly = readOnly;
    if (clear) control(id)->text.clear();
  }
}

void NodeDialog::setFilespecEditable(bool editable) {
  control(kFilespec)->readOnly = !editable;
  if (!editable) control(kFilespec)->text.clear();
}

// An ISR without a postfix gets the diagram's interrupt spelling: the first function
// pre/postfix that names an interrupt ("interrupt 1", or "__interrupt(1)" in the sdcc template).
void NodeDialog::offerInterruptPostfix() {
  std::string& postfix = control(kPostfix)->text;
  if (!postfix.empty()) return;
  const DiagramDatabase& db = editor().db;
  for (uint32_t i = 0; i < DiagramDatabase::kFunctionAffixCount; ++i)
    if (db.functionAffix(i).find("interrupt") != std::string_view::npos) {
      postfix = db.functionAffix(i);
      return;
    }
}

void NodeDialog::onClicked(int id) {
  Choices& c = choices_;
  const bool isKind = id == kInline || id == kNormal || id == kIsr || id == kLibrary;
  const bool isVisibility = id == kVisibilityFile || id == kVisibilityPublic || id == kVisibilityExternal;
  auto labelIsFunctionName = [this](bool on) { control(kLabelIsFunctionName)->checked = on; };
  auto clearVisibility = [&c] { c.file = c.isPublic = c.external = false; };
  // Choosing a file visibility turns the diagram action into a text file and drops "Command".
  auto noDiagramOrCommand = [&c] {
    if (c.action == kChildDiagram) c.action = kAutoFile;
    if (c.action == kCommand) c.action = -1;
  };

  if (hasOwner_ && (isKind || isVisibility)) {
    // The kind and visibility of a clone or datatype-node are not the user's to choose.
  } else if (id == kLibrary) {
    c.kind = kLibraryKind;
    setPrototypesReadOnly(true, true);
    clearVisibility();
    c.external = true;
    c.action = kChildDiagram;
    control(kFilespec)->readOnly = false;
    labelIsFunctionName(true);
  } else if (id == kNormal || id == kIsr) {
    c.kind = id == kNormal ? kNormalKind : kIsrKind;
    setPrototypesReadOnly(false, false);
    if (id == kIsr) offerInterruptPostfix();
    if (levelZero_) {
      control(kFilespec)->readOnly = false;
      if (c.action != kCustomFile) c.action = kAutoFile;
      labelIsFunctionName(true);
    } else {
      c.action = -1;
      setFilespecEditable(false);
    }
    if (c.external) {
      c.external = false;
      (id == kIsr ? c.file : c.isPublic) = true;
    } else if (!c.file && !c.isPublic) {
      c.file = true;
    }
  } else if (id == kInline) {
    c.kind = kInlineKind;
    clearVisibility();
    setPrototypesReadOnly(true, true);
    if (levelZero_) {
      c.action = kAutoFile;
      control(kFilespec)->readOnly = false;
    } else {
      c.action = -1;
      setFilespecEditable(false);
    }
    labelIsFunctionName(false);
  } else if (id == kVisibilityFile || id == kVisibilityPublic) {
    if (c.kind == kLibraryKind) {
      // "External" stays selected.
    } else if (c.kind == kInlineKind) {
      clearVisibility();
      noDiagramOrCommand();
    } else {
      c.file = id == kVisibilityFile;
      c.isPublic = id == kVisibilityPublic;
      c.external = false;
      setPrototypesReadOnly(false, false);
      noDiagramOrCommand();
      labelIsFunctionName(true);
    }
  } else if (id == kVisibilityExternal) {
    if (c.kind == kInlineKind) {
      clearVisibility();
    } else if (c.kind != kIsrKind) {
      clearVisibility();
      c.external = true;
      setPrototypesReadOnly(true, false);
    }
  } else if (id == kActionAutoFile || id == kActionCustomFile) {
    if (c.kind >= kInlineKind && c.kind <= kIsrKind && !levelZero_) c.action = -1;
    else c.action = id == kActionAutoFile ? kAutoFile : kCustomFile;
  } else if (id == kActionChildDiagram) {
    if (c.kind == kLibraryKind) c.action = kChildDiagram;
  } else if (id == kLabelIsFunctionName) {
    if (c.kind == kLibraryKind) labelIsFunctionName(true);
    else if (c.kind == kInlineKind || ((c.kind == kNormalKind || c.kind == kIsrKind) && hasRoot_))
      labelIsFunctionName(false);
  } else if (id == kInsertRing || id == kDeleteRing) {
    control(id == kInsertRing ? kDeleteRing : kInsertRing)->checked = false;
  }
  showChoices();
}

DialogOutcome NodeDialog::refuse(std::string_view message, MessageIcon icon) {
  host().messageBox(message, "", icon);
  return DialogOutcome::StayOpen;
}

DialogOutcome NodeDialog::ok() {
  editor().diagramChanged = true;
  if (!node_) return DialogOutcome::Close;
  storeTexts();
  storeDisplay();
  // The steps in this order: each may refuse, keeping the dialog open with what the steps
  // before it stored.
  for (auto step : {&NodeDialog::storeDoubleClickAction, &NodeDialog::storeActionColour, &NodeDialog::storeFunctionKind,
                    &NodeDialog::storeVisibility})
    if (const std::optional<DialogOutcome> refused = (this->*step)()) return *refused;
  if (!storeRingChange(node_)) return DialogOutcome::StayOpen;
  node_.setStyleFlags(withBits(node_.styleFlags(), kStyleLabelIsFunctionName, checked(kLabelIsFunctionName)));
  storeLayout(node_);
  return DialogOutcome::Close;
}

int NodeDialog::chosenAction() const { return choices_.action < 0 ? kAutoFile : choices_.action; }

// The label, then the prototype texts the node owns (a clone's come from its master).
void NodeDialog::storeTexts() {
  Record node = node_;
  const Record owner = editor().db.resolveLink(node.ownerLink());
  node.setLabel(zeros(Record::labelSize));
  node.setFilespec(zeros(Record::filespecSize));
  node.setLabel(entered(kLabel));
  if (!owner || owner.elementType() != ET_NODE) {
    node.setReturnedType(zeros(Record::returnedTypeSize));
    node.setReturnedType(entered(kReturned));
    node.setPassedParams(zeros(Record::passedParamsSize));
    node.setPassedParams(entered(kPassed));
  }
  if (!owner) {
    node.setPrototypePrefix(zeros(Record::prototypePrefixSize));
    node.setPrototypePrefix(entered(kPrefix));
    node.setPrototypePostfix(zeros(Record::prototypePostfixSize));
    node.setPrototypePostfix(entered(kPostfix));
  }
}

// Display options, fill, colour, label offsets and Filespec.
void NodeDialog::storeDisplay() {
  Record node = node_;
  uint8_t status = node.status() & ~(kStatusInvisible | kStatusDisplayName | kStatusDisplayFilespec | kStatusFont);
  if (checked(kInvisible)) status |= kStatusInvisible;
  if (checked(kDisplayName)) status |= kStatusDisplayName;
  if (checked(kDisplayFilespec)) status |= kStatusDisplayFilespec;
  for (int i = 0; i < 4; ++i)
    if (checked(kFontIds[i])) status |= static_cast<uint8_t>(i << 3);
  node.setStatus(status);
  node.setStyleFlags(withBits(node.styleFlags(), kStyleFill, checked(kColorFill)));
  node.setColor(static_cast<uint32_t>(parseNumber(entered(kColor))));
  node.setLabelOffsetX(static_cast<int16_t>(parseNumber(entered(kOffsetX))));
  node.setLabelOffsetY(static_cast<int16_t>(parseNumber(entered(kOffsetY))));
  node.setFilespec(entered(kFilespec));
}

// The double-click action; a child diagram needs a label and a Filespec, and a function.
std::optional<DialogOutcome> NodeDialog::storeDoubleClickAction() {
  Record node = node_;
  const int action = chosenAction();
  node.setStyleFlags(static_cast<uint8_t>((node.styleFlags() & ~kStyleAction) | (action << 3)));
  if (action == kChildDiagram) {
    if (node.label().empty() || node.filespec().empty()) return refuse(kChildDiagramNeedsNames, MessageIcon::Question);
    if (node.functionKind() == kInlineKind) node.setFunctionKind(kNormalKind);
  }
  return std::nullopt;
}

// The actions a node of several rings may have, and the colour each action gives.
std::optional<DialogOutcome> NodeDialog::storeActionColour() {
  Record node = node_;
  const int action = chosenAction();
  auto clearAction = [&] {
    node.setStyleFlags(node.styleFlags() & ~kStyleAction);
    choices_.action = -1;
    showChoices();
  };
  bool colourByAction = true;
  if (node.ringCount() != 1) {
    const bool firstInThread = (node.styleFlags() & kStyleFill) && node.color() == kFirstNodeColor;
    if (firstInThread) {
      if (action == kCustomFile && node.filespec().empty()) return refuse(kCustomFileNeedsFilespec);
      if (action == kCommand || action == kChildDiagram) {
        clearAction();
        return refuse(kFirstNodeAction);
      }
      colourByAction = false;  // its yellow fill stays
    } else if (action == kCommand || action == kChildDiagram) {
      clearAction();
      return refuse(kOneRingAction);
    }
  }
  if (colourByAction && action != kAutoFile) {
    node.setStyleFlags(node.styleFlags() | kStyleFill);
    node.setColor(action == kCustomFile ? kColorCustomFile : action == kCommand ? kColorCommand : kColorChildDiagram);
  }
  return std::nullopt;
}

// The function kind, under the rules of clones, masters, rings and owned data.
std::optional<DialogOutcome> NodeDialog::storeFunctionKind() {
  Record node = node_;
  DiagramDatabase& db = editor().db;
  const Record root = db.resolveLink(node.rootLink());
  const Record owner = db.resolveLink(node.ownerLink());
  auto restoreFromRoot = [&](uint8_t kind, std::string_view told) {
    if (root && root.functionKind() != kind) {
      node.setFunctionKind(root.functionKind());
      host().messageBox(told, "", MessageIcon::Warning);
    } else {
      node.setFunctionKind(kind);
    }
  };
  switch (choices_.kind) {
    case kInlineKind:
      if (node.functionKind() != kInlineKind) host().messageBox(kInlineWarning, kCaptionTalvex, MessageIcon::Warning);
      if (node.childNodeCount() > 0) return refuse(kInlineMaster);
      if (owner) return refuse(kInlineClone);
      if ((node.styleFlags() & kStyleAction) == (kChildDiagram << 3)) return refuse(kInlineDiagram);
      if (node.styleFlags() & kStyleFill) return refuse(kInlineFill);
      node.setFunctionKind(kInlineKind);
      break;
    case kNormalKind: restoreFromRoot(kNormalKind, kNormalRestored); break;
    case kLibraryKind:
      if (node.ringCount() > 1) return refuse(kLibraryRings);
      if (owner) return refuse(kLibraryOwner);
      if (node.childNodeCount() > 0) return refuse(kLibraryMaster);
      if (node.childDataCount() > 0) return refuse(kLibraryData);
      node.setFunctionKind(kLibraryKind);
      break;
    default: restoreFromRoot(kIsrKind, kIsrRestored); break;
  }
  return std::nullopt;
}

// Visibility: file, public or external (external only with one ring).
std::optional<DialogOutcome> NodeDialog::storeVisibility() {
  Record node = node_;
  uint8_t visibility = 0;
  if (choices_.file) {
    visibility = kKindVisibilityFile;
  } else if (choices_.isPublic) {
    visibility = kKindVisibilityPublic;
  } else if (choices_.external) {
    if (node.childDataCount() > 0) host().messageBox(kExternalResources, "", MessageIcon::Warning);
    if (node.ringCount() > 1) return refuse(kExternalRings);
    visibility = kKindVisibilityExternal;
  }
  node.setKindFlags(static_cast<uint8_t>((node.kindFlags() & ~kKindVisibility) | visibility));
  return std::nullopt;
}

// Inserts or deletes ring hitRing_; false after a refusal that keeps the dialog open.
bool NodeDialog::storeRingChange(Record node) {
  const int k = hitRing_, rings = node.ringCount();
  auto refused = [this](std::string_view message) {
    refuse(message);
    return false;
  };
  if (checked(kInsertRing)) {
    // Refused for a clone or an external node, but the OK goes on.
    if (node.ownerLink() != 0) host().messageBox(kInsertOnClone, "", MessageIcon::Warning);
    else if ((node.kindFlags() & kKindVisibility) == kKindVisibilityExternal)
      host().messageBox(kInsertOnExternal, "", MessageIcon::Warning);
    else if (k > rings) return refused(kRingTooLarge);
    else if (k > 0) insertRing(editor(), node, k);
  } else if (checked(kDeleteRing) && k != 0) {
    if (k == 1) return refused(kDeleteRingOne);
    if (k > rings) return refused(kRingTooLarge);
    if (deleteRing(editor(), node, k) == 0) return refused(kDeleteWiredRing);
  }
  return true;
}

void NodeDialog::storeLayout(Record node) {
  const int current = layoutOf(node);
  int chosen = current;
  const int layoutIds[] = {kConcentric, kGrowUp, kGrowDown, kCustom};
  for (int i = 0; i < 4; ++i)
    if (checked(layoutIds[i])) chosen = i;
  if (chosen == current || chosen == kCustomLayout) return;
  auto reshape = [&node] {
    node.setWidth(32);
    node.setHeight(32);
    node.setX(node.centerX() - 16);
    node.setY(node.centerY() - 16);
  };
  // Any totem pole (a custom one too) goes back to concentric first, so that every end
  // stays on its ring.
  if (current != kConcentricLayout) {
    node.setLayoutFlags(node.layoutFlags() & ~0x1c);
    reshape();
    const int32_t oldX = node.ringStepX(), oldY = node.ringStepY();
    node.setRingStepX(0);
    node.setRingStepY(0);
    relayoutToConcentric(editor(), node, oldX, oldY);
    node.setRingRadiusStep(8);
  }
  if (chosen == kConcentricLayout) return;
  node.setLayoutFlags(static_cast<uint8_t>(node.layoutFlags() | (chosen == kGrowUpLayout ? 0x04 : 0x0c)));
  reshape();
  node.setRingRadiusStep(0);
  node.setRingStepX(0);
  node.setRingStepY(chosen == kGrowUpLayout ? -kTotemPoleStep : kTotemPoleStep);
  relayoutToTotemPole(editor(), node);
}

}  // namespace zuv
