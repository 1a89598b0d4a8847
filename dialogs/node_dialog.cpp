// SPDX-License-Identifier: MIT
// The node dialog's controls, and the glue between them, the rules and the store steps.
#include "dialogs/node_dialog.h"

#include <string>
#include <utility>

#include "dialogs/node_store.h"
#include "dialogs/property_dialog.h"
#include "platform/translation.h"
#include "session/editor.h"

namespace zuv {
namespace {

using namespace node_rules;

// Builds the node dialog's controls and carries data between them, the node rules and the node
// record. open() reads the node into a NodeForm and shows it; a click reads the form back, lets
// applyNodeClick() change it and shows the result; ok() reads it again, stores it in steps and may
// keep the dialog open. choices_ holds the kind, action and visibility between these calls and the
// controls just mirror it, so it must be updated before showRuled() or showChoices() runs. node_,
// hitRing_ and situation_ come from open().
enum RadioGroup { kDisplayGroup = 1, kFontGroup, kFillGroup, kActionGroup, kKindGroup, kVisibilityGroup, kLayoutGroup };

// The position in this array is the value of NodeForm::display: 0 name, 1 Filespec, 2 neither.
// form() and showForm() both rely on this order.
constexpr std::array<int, 3> kDisplayIds = {NodeControls::kDisplayName, NodeControls::kDisplayFilespec,
                                            NodeControls::kDisplayNeither};

}  // namespace

NodeDialog::NodeDialog(Editor& editor) : EditorDialog(editor) {
  constexpr const char* kLabelSection = "Label";
  addEdit(kLabel, ZUV_TRANSLATE_NOOP("zuv", "Enter a label for the node:"), 62, kLabelSection).width = 32;
  addRadio(kDisplayName, ZUV_TRANSLATE_NOOP("zuv", "Display name"), kDisplayGroup, kLabelSection);
  addRadio(kDisplayFilespec, ZUV_TRANSLATE_NOOP("zuv", "Display Filespec"), kDisplayGroup, kLabelSection).sameRow =
      true;
  addRadio(kDisplayNeither, ZUV_TRANSLATE_NOOP("zuv", "neither"), kDisplayGroup, kLabelSection).sameRow = true;
  const char* fonts[] = {"Font x1", "Font x1.5", "Font x2", "Font x4"};
  for (int i = 0; i < 4; ++i) addRadio(node_rules::kFontIds[i], fonts[i], kFontGroup, kLabelSection).sameRow = i > 0;
  // The user cannot change this box, yet showForm() sets it and form() reads it, so the node's
  // value passes through the dialog.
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
  // Captions and kKindIds run in parallel, and the shared index is the number kept in
  // choices_.kind: 0 inline, 1 normal, 2 ISR, 3 library.
  for (int i = 0; i < 4; ++i) addRadio(node_rules::kKindIds[i], kinds[i], kKindGroup, kKind).column = 1;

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
    // Odd entries join the row of the one before, giving two rows of two.
    radio.sameRow = i % 2 == 1;
  }
  control(kCustom)->enabled = false;
  addCheckBox(kInsertRing, ZUV_TRANSLATE_NOOP("zuv", "Insert a ring (after)"), kRings);
  addCheckBox(kDeleteRing, ZUV_TRANSLATE_NOOP("zuv", "Delete ring"), kRings).sameRow = true;

  constexpr const char* kAction = "Double-click action";
  const char* actions[] = {"Open a textfile, automatic filename", "Open a textfile, custom filename", "Command",
                           "Open a child .ZUV diagram"};
  for (int i = 0; i < 4; ++i)
    addRadio(node_rules::kActionIds[i], actions[i], kActionGroup, kAction).sameRow = i % 2 == 1;
  // This action can be shown as the current one but not picked here.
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

// Fixes the node and the hit ring for the life of the dialog, so later clicks and OK work on what
// was current at opening. Without an element the controls stay as built and ok() closes without
// storing.
void NodeDialog::open() {
  DiagramDatabase& db = editor().db;
  node_ = editor().edit.dialogElement;
  hitRing_ = editor().view.snap.hitRingNumber;
  if (!node_) return;
  const Record root = db.resolveLink(node_.rootLink());
  const Record owner = db.resolveLink(node_.ownerLink());
  // Worked out once and handed to the click rules each time: whether there is an owner, whether
  // there is a root, whether the flow level is 0, and the interrupt postfix.
  situation_ = {bool(owner), bool(root), node_.flowLevel() == 0, interruptPostfixOf(db)};
  takeOverFromRoot(node_, owner, root);
  // The form is read after takeOverFromRoot(), so it shows the node as that step leaves it.
  const NodeForm shown = nodeFormFor(node_, owner);
  // This must precede showForm(), which ends in showChoices(), and that ticks the radios from
  // choices_ and not from the form passed in.
  choices_ = shown.choices;
  showForm(shown);
}

// The form carries the choices from before the click, since form() takes them from choices_ and
// not from the radios. The rules can thus compare old and new, and a choice they turn down is
// undone on screen: if choices_.kind stays 1 after a click on kind 3, showChoices() ticks 1 and
// unticks 3.
void NodeDialog::onClicked(int id) {
  NodeForm ruled = form(false);
  applyNodeClick(ruled, id, situation_);
  choices_ = ruled.choices;
  showRuled(ruled);
}

DialogOutcome NodeDialog::ok() {
  editor().diagramChanged = true;
  if (!node_) return DialogOutcome::Close;
  DiagramDatabase& db = editor().db;
  // One snapshot serves the whole of OK, so changes to the controls or to choices_ further down do
  // not alter what is stored.
  const NodeForm entered = form(true);
  const Record owner = db.resolveLink(node_.ownerLink());
  // Texts and display are stored before the verdict is asked for, so they remain in the node even
  // when OK is refused, and nodeFactsOf() reads the node with them in place.
  storeTexts(node_, owner, entered);
  storeDisplay(node_, entered);
  const NodeOkVerdict verdict =
      nodeOkVerdict(nodeFactsOf(node_, owner, db.resolveLink(node_.rootLink()), hitRing_), entered);
  if (verdict.actionCleared) {
    // -1 matches none of the indexes 0 to 3, so all four action radios become unticked.
    choices_.action = -1;
    showChoices();
  }
  for (const ShownMessage& shown : verdict.messages) {
    // Each message has its own set of fields, stored before its box appears. The verdict's final
    // fields follow once the messages are done, also when the verdict is a refusal.
    storeFields(node_, shown.fields);
    host().messageBox(shown.message.text, shown.message.caption, shown.message.icon);
  }
  storeFields(node_, verdict.fields);
  if (verdict.refused) return DialogOutcome::StayOpen;
  // Tried only after the verdict has passed. If it fails, the dialog stays open with texts,
  // display and fields already stored, but with the function-name flag and the layout untouched.
  if (!changeRing(editor(), node_, verdict.ring, verdict.ringNumber)) {
    host().messageBox(kDeleteWiredRing, "", MessageIcon::Warning);
    return DialogOutcome::StayOpen;
  }
  storeLabelIsFunctionName(node_, entered.labelIsFunctionName);
  // The old layout is read from the node's flags at this point, after the fields are stored and
  // the ring is changed, and compared with the chosen one. entered.layout is -1 when no layout
  // radio is ticked.
  switchLayout(editor(), node_, layoutSwitch(layoutOf(node_.layoutFlags()), entered.layout));
  return DialogOutcome::Close;
}

// Clicks read through text() and OK through entered(). The copy lets the form keep its words while
// show() overwrites the control they came from.
std::string NodeDialog::formText(int id, bool asEntered) const {
  return std::string(asEntered ? entered(id) : text(id));
}

// Gives the position of the first ticked id, or -1 when none is ticked. With the display ids and
// "neither" ticked the result is 2.
int NodeDialog::checkedOf(std::span<const int> ids) const {
  for (size_t i = 0; i < ids.size(); ++i)
    if (checked(ids[i])) return static_cast<int>(i);
  return -1;
}

NodeForm NodeDialog::form(bool asEntered) const {
  NodeForm f;
  f.choices = choices_;
  f.label = formText(kLabel, asEntered);
  f.color = formText(kColor, asEntered);
  f.offsetX = formText(kOffsetX, asEntered);
  f.offsetY = formText(kOffsetY, asEntered);
  f.fileNumber = formText(kFileNumber, asEntered);
  f.elementNumber = formText(kElementNumber, asEntered);
  f.owner = formText(kOwner, asEntered);
  f.filespec = formText(kFilespec, asEntered);
  for (size_t i = 0; i < kPrototypeIds.size(); ++i) {
    f.prototypes[i] = formText(kPrototypeIds[i], asEntered);
    // The read-only states travel with the texts, so the click rules can lock or unlock an edit
    // and showRuled() puts the outcome back.
    f.prototypeReadOnly[i] = control(kPrototypeIds[i])->readOnly;
  }
  f.display = checkedOf(kDisplayIds);
  f.font = checkedOf(kFontIds);
  f.layout = checkedOf(kLayoutIds);
  f.invisible = checked(kInvisible);
  // Reading one radio of the pair is enough, because showForm() sets "No fill" to its opposite.
  f.fill = checked(kColorFill);
  f.labelIsFunctionName = checked(kLabelIsFunctionName);
  f.insertRing = checked(kInsertRing);
  f.deleteRing = checked(kDeleteRing);
  f.labelReadOnly = control(kLabel)->readOnly;
  f.filespecReadOnly = control(kFilespec)->readOnly;
  return f;
}

// Shows the complete form at opening. Clicks go straight to showRuled(), so the label, colour,
// offsets, font, display and layout are not rewritten while the user works on them.
void NodeDialog::showForm(const NodeForm& f) {
  for (auto [id, text] : {std::pair{kLabel, &f.label},
                          {kColor, &f.color},
                          {kOffsetX, &f.offsetX},
                          {kOffsetY, &f.offsetY},
                          {kFileNumber, &f.fileNumber},
                          {kElementNumber, &f.elementNumber},
                          {kOwner, &f.owner}})
    show(id, *text);
  // Setting checked directly is done for the whole group, so an earlier tick cannot remain. A
  // chosen value of -1 clears the group, which mirrors checkedOf().
  auto showRadio = [this](std::span<const int> ids, int chosen) {
    for (size_t i = 0; i < ids.size(); ++i) control(ids[i])->checked = static_cast<int>(i) == chosen;
  };
  showRadio(kDisplayIds, f.display);
  showRadio(kFontIds, f.font);
  showRadio(kLayoutIds, f.layout);
  control(kInvisible)->checked = f.invisible;
  control(kColorFill)->checked = f.fill;
  control(kNoFill)->checked = !f.fill;
  control(kLabel)->readOnly = f.labelReadOnly;
  showRuled(f);
}

// Shows the part that a click can change. f.choices is not used here: the caller must have copied
// it to choices_ already.
void NodeDialog::showRuled(const NodeForm& f) {
  show(kFilespec, f.filespec);
  control(kFilespec)->readOnly = f.filespecReadOnly;
  for (size_t i = 0; i < kPrototypeIds.size(); ++i) {
    show(kPrototypeIds[i], f.prototypes[i]);
    control(kPrototypeIds[i])->readOnly = f.prototypeReadOnly[i];
  }
  control(kLabelIsFunctionName)->checked = f.labelIsFunctionName;
  control(kInsertRing)->checked = f.insertRing;
  control(kDeleteRing)->checked = f.deleteRing;
  showChoices();
}

void NodeDialog::showChoices() {
  for (size_t i = 0; i < 4; ++i) {
    control(kKindIds[i])->checked = choices_.kind == static_cast<int>(i);
    control(kActionIds[i])->checked = choices_.action == static_cast<int>(i);
  }
  // Visibility is three separate flags, not an index like kind and action, so each control is set
  // from its own flag.
  control(kVisibilityFile)->checked = choices_.file;
  control(kVisibilityPublic)->checked = choices_.isPublic;
  control(kVisibilityExternal)->checked = choices_.external;
}

}  // namespace zuv
