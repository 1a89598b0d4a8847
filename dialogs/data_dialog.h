// SPDX-License-Identifier: MIT
// What the six data and hardware-interface dialogs share: the label and display options,
// the visibility and lifetime radios that decide the element type, the two force check
// boxes, the memory-type and data-type lists from the diagram's tables, and OK storing it
// all under the rules for data owned by other data or by a clone.
#pragma once

#include <string>

#include "dialogs/property_dialog.h"

namespace zuv {

class DataDialog : public PropertyDialog {
 public:
  enum SharedId {
    kDisplayName = 109,
    kForceNotInstantiated = 218,
    kForceExternal = 223,
    kInvisible = 303,
    kVisibilityFile = 328,
    kShareable = 329,
    kPrivate = 330,
    kPublic = 332,
    kPrivateTemporary = 334,
    kMemoryType = 358,
    kShareableTemporary = 400,
  };

  enum class Visibility { None, Data, Hardware };
  enum class MemoryField { None, Own, Pointer };  // memoryTypeIndex, pointerMemoryTypeIndex

  // What differs between the six dialogs in the shared controls.
  struct Kind {
    const char* caption;
    const char* labelLabel;
    const char* displayLabel;  // the display check box; nullptr: the dialog has its own radios
    Visibility visibility;
    MemoryField memory;
    bool clearsAction;        // clears styleFlags bits 3-4 (data has no double-click action)
    bool valueInInitializer;  // its value field is initializerText rather than initialValue
  };

  // Adds the label, "Invisible" and the display check box; the dialog then adds its own
  // display options, addFontFillAndFacts(), its own controls and the shared ones it has
  // (addVisibility, addForce, addMemoryType, addDeclarationFormat).
  DataDialog(Editor& editor, const Kind& kind);

  std::string caption() const override { return kind_.caption; }
  void open() override;
  DialogOutcome ok() override;

  static constexpr const char* kDataSection = "Data";
  static constexpr const char* kTypeSection = "Type";

 protected:
  void addFontFillAndFacts();
  void addVisibility();
  void addForce();
  void addMemoryType();
  void addDeclarationFormat();
  // A data-type list: the primitive or structure types 0 to 14, after an empty first entry
  // when emptyFirst. A reference type (index 15) lists only its kind and is kept on OK.
  enum class TypeTable { Primitive, Structure };
  void addDataTypeList(int id, const char* label, TypeTable table, bool emptyFirst);
  void showDataType(int id);
  void storeDataType(Record e, int id) const;
  bool showsReferenceType() const { return referenceType_; }

  // The texts of the dialog (the label is stored by the base), then its own fields; called
  // after the shared display fields, before the visibility rules.
  virtual void storeOwnFields(Record /*e*/) {}
  // An edit made read-only and emptied, as for data that only gives its parent's type.
  void emptyAndLock(int id);
  void uncheckVisibility();
  // The data kind of the owner when it is a data element, else -1.
  int ownerDataKind() const;
  bool anyVisibilityChecked() const;

 private:
  bool storeVisibility(Record e);
  bool storeHardwareVisibility(Record e);
  bool storeForce(Record e);
  void openVisibility(Record e);
  DialogOutcome refuseForceExternal();

  Kind kind_;
  TypeTable dataTypeTable_ = TypeTable::Primitive;
  bool dataTypeEmptyFirst_ = false;
  bool referenceType_ = false;
};

}  // namespace zuv
