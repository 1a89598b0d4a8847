// SPDX-License-Identifier: MIT
// "Node configuration": a node's label and display options, colour, double-click action and
// Filespec, function kind, visibility, prototype texts and ring layout, and the insertion or
// deletion of the right-clicked ring, under the rules that tie them to clones and rings.
#pragma once

#include <optional>

#include "database/diagram_database.h"
#include "platform/host.h"
#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class NodeDialog : public EditorDialog {
 public:
  // Control identifiers (replay scripts may also name the controls by their texts).
  enum Id {
    kLabel = 101,
    kDisplayName, kDisplayFilespec, kDisplayNeither,
    kFont1, kFont15, kFont2, kFont4,
    kInvisible, kLabelIsFunctionName,
    kOffsetX, kOffsetY,
    kFileNumber, kElementNumber, kOwner,
    kNoFill, kColorFill, kColor,
    kActionAutoFile, kActionCustomFile, kActionCommand, kActionChildDiagram,
    kFilespec,
    kInline, kNormal, kIsr, kLibrary,
    kVisibilityFile, kVisibilityPublic, kVisibilityExternal,
    kReturned, kPrefix, kPassed, kPostfix,
    kAffixList, kMemoryTypeList, kDataTypeList, kStructureTypeList,
    kConcentric, kGrowUp, kGrowDown, kCustom,
    kInsertRing, kDeleteRing,
  };

  // Edits editor.edit.dialogElement.
  explicit NodeDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Node configuration"); }
  void open() override;
  DialogOutcome ok() override;

 protected:
  void onClicked(int id) override;

 private:
  // Function kind, visibility and double-click action as the rules leave them; the radio
  // buttons and check boxes show these (-1: none selected).
  struct Choices {
    int kind = -1;    // functionKind 0 to 3
    int action = -1;  // styleFlags bits 0x18 / 8
    bool file = false, isPublic = false, external = false;
  };
  void showChoices();
  void setPrototypesReadOnly(bool readOnly, bool clear);
  void offerInterruptPostfix();
  void setFilespecEditable(bool editable);
  // The store steps of OK, in order; those that may refuse return the refusal.
  int chosenAction() const;
  void storeTexts();
  void storeDisplay();
  std::optional<DialogOutcome> storeDoubleClickAction();
  std::optional<DialogOutcome> storeActionColour();
  std::optional<DialogOutcome> storeFunctionKind();
  std::optional<DialogOutcome> storeVisibility();
  bool storeRingChange(Record node);
  void storeLayout(Record node);
  DialogOutcome refuse(std::string_view message, MessageIcon icon = MessageIcon::Warning);

  Record node_;
  Choices choices_;
  bool hasOwner_ = false, hasRoot_ = false, levelZero_ = false;
  int hitRing_ = 0;
};

}  // namespace zuv
