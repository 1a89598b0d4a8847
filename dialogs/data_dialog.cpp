// SPDX-License-Identifier: MIT
// The shared part of the data and hardware-interface dialogs.
#include "dialogs/data_dialog.h"
#include "platform/translation.h"

#include <cstring>

#include "database/record_flags.h"
#include "session/editor.h"

namespace zuv {
namespace {

using D = DataDialog;

// Implements what the data and hardware dialogs share, steered by the Kind given at construction.
// A derived constructor adds the sections it needs, open() copies the record into the controls,
// and ok() writes them back in a fixed order: texts, flags, memory type, the derived dialog's own
// fields, visibility, then the force options. Later steps test what earlier ones stored, so the
// order matters. Visibility is held as an element type together with style bits, and the same bit
// means different things under different types, so both must be changed together.
constexpr int kVisibilityGroup = 21;
constexpr uint32_t kGrey = 0xC0C0C0;
// A data type index of 15 names no table entry; referenceKind() then tells what the type is.
constexpr uint8_t kReferenceType = 15;
// OK clears the label and the field behind it, or every text field of a hardware element.
constexpr size_t kTextsOffset = 132, kLabelAreaSize = 192, kAllTextsSize = 1152;

constexpr std::string_view kCloneDataShareable =
    "Data/hardware elements owned by child-nodes (clones) must be shareable permanent. You have tried to select a "
    "different visibility and lifetime setting. TALVEX is leaving it as it was.";
constexpr std::string_view kPointerChildHasNoName =
    "A child-data-element of a pointer-element is only a type definition of what the pointer is pointing to, and "
    "cannot have a name or initialisation value of its own.\r\nTALVEX is now deleting them.";
constexpr std::string_view kChildDataPrivate =
    "A data/resource that is a child of another data/resource must be private to the parent data/resource.";
constexpr std::string_view kForceExternalPublicOnly =
    "Can only force external declaration for public data/hardware resources. Also, the external checkbox cannot be "
    "set for a data/hardware element that is a child of another data/hardware element.";

// Hardware elements do not count as data here, so the rules for children of data do not apply
// under a hardware owner.
bool isData(Record r) { return r && (r.elementType() == ET_DATA || r.elementType() == ET_SHARED_DATA); }

// Replaces bits 5 and 6 together: style 0x44 with 0x20 gives 0x24. Bit 7, the shared temporary
// lifetime, is left as it was.
uint8_t withVisibility(uint8_t style, uint8_t bits56) {
  return static_cast<uint8_t>((style & ~kStyleDataShareability) | bits56);
}

}  // namespace

DataDialog::DataDialog(Editor& editor, const Kind& kind) : PropertyDialog(editor), kind_(kind) {
  unsignedColor = true;
  addLabel(kind.labelLabel, kDataSection);
  addCheckBox(kInvisible, ZUV_TRANSLATE_NOOP("zuv", "Invisible"), kDataSection);
  if (kind.displayLabel) addCheckBox(kDisplayName, kind.displayLabel, kDataSection).sameRow = true;
}

void DataDialog::addFontFillAndFacts() {
  addFonts(kDataSection);
  addOffsets(kDataSection);
  addFill(10, "Fill");
  addFacts("Element", 1);
}

void DataDialog::addVisibility() {
  constexpr const char* kSection = "VISIBILITY:";
  const bool lifetime = kind_.visibility == Visibility::Data;
  // Remembers where the section starts, because its first control differs: the blank static when
  // lifetimes are offered, otherwise the Private radio.
  const size_t first = controls().size();
  if (lifetime) {
    addStatic("", kSection);
    addStatic(ZUV_TRANSLATE_NOOP("zuv", "LIFETIME: temporary"), kSection).sameRow = true;
  }
  addRadio(kPrivate, ZUV_TRANSLATE_NOOP("zuv", "Private"), kVisibilityGroup, kSection);
  // The lifetime column's radios say what they mean: these two are the temporary ones.
  if (lifetime)
    addRadio(kPrivateTemporary, ZUV_TRANSLATE_NOOP("zuv", "Private, temporary"), kVisibilityGroup, kSection).sameRow =
        true;
  addRadio(kShareable, ZUV_TRANSLATE_NOOP("zuv", "Shareable"), kVisibilityGroup, kSection);
  if (lifetime)
    addRadio(kShareableTemporary, ZUV_TRANSLATE_NOOP("zuv", "Shareable, temporary"), kVisibilityGroup, kSection)
        .sameRow = true;
  addRadio(kVisibilityFile, ZUV_TRANSLATE_NOOP("zuv", "File"), kVisibilityGroup, kSection);
  addRadio(kPublic, ZUV_TRANSLATE_NOOP("zuv", "Public"), kVisibilityGroup, kSection);
  controls()[first].column = 1;  // beside the type section
}

void DataDialog::addForce() {
  constexpr const char* kSection = "Source";
  addCheckBox(kForceNotInstantiated, ZUV_TRANSLATE_NOOP("zuv", "Force not instantiated in source"), kSection);
  addCheckBox(kForceExternal, ZUV_TRANSLATE_NOOP("zuv", "Force external in source file"), kSection).sameRow = true;
}

void DataDialog::addMemoryType() {
  // The list position is the stored index itself: position 0 means no memory type, and position 4
  // is table entry 3.
  const DiagramDatabase& db = editor().db;
  // Bits 0-3 hold positions 1 to 15 after the empty entry: the editable entries 0 to 14.
  constexpr uint32_t kListedMemoryTypes = 15;
  addList(kMemoryType, ZUV_TRANSLATE_NOOP("zuv", "Memory type:"),
          listUpToEmpty(kListedMemoryTypes, [&](uint32_t i) { return db.memoryType(i); }), kTypeSection);
}

void DataDialog::addDeclarationFormat() {
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "[storage prefix] data type [memory type] name [=initial value];"));
}

// The list starts without items because its content depends on the element; showDataType() fills
// it on opening. The table and the leading blank must be remembered for that.
void DataDialog::addDataTypeList(int id, const char* label, TypeTable table, bool emptyFirst) {
  dataTypeTable_ = table;
  dataTypeEmptyFirst_ = emptyFirst;
  addList(id, label, {}, kTypeSection);
}

void DataDialog::showDataType(int id) {
  DialogControl& list = *control(id);
  const Record e = element();
  const DiagramDatabase& db = editor().db;
  const uint8_t index = e.dataTypeIndex() & 0x0F;
  list.items.clear();
  if (dataTypeEmptyFirst_) list.items.emplace_back();
  // A reference gets a single descriptive item at position 0. The referenceType_ flag keeps
  // storeDataType() from writing that 0 over the stored 15.
  if (index == kReferenceType && dataTypeTable_ == TypeTable::Primitive) {
    referenceType_ = true;
    const uint8_t kind = e.referenceKind() & 0x0F;
    list.items.emplace_back(kind == 0 ? "\"pointer\"" : kind == 1 ? "\"array\"" : "\"structure\"");
    list.selected = 0;
    return;
  }
  // Empty table entries are listed too, so that positions keep matching stored indexes. Index 3
  // selects table entry 3, or entry 2 when a blank comes first.
  for (uint32_t i = 0; i < 15; ++i)
    list.items.emplace_back(dataTypeTable_ == TypeTable::Primitive ? db.primitiveType(i) : db.structureType(i));
  // An index beyond the list, such as 15 for a structure list without a leading blank, selects
  // nothing, and storing then leaves the field alone.
  list.selected = index < list.items.size() ? index : -1;
}

void DataDialog::storeDataType(Record e, int id) const {
  const int selected = control(id)->selected;
  if (referenceType_ || selected < 0) return;
  // The upper four bits are kept: 0xA3 with position 5 selected becomes 0xA5.
  e.setDataTypeIndex(static_cast<uint8_t>((e.dataTypeIndex() & 0xF0) | selected));
}

void DataDialog::emptyAndLock(int id) {
  DialogControl* c = control(id);
  c->text.clear();
  c->readOnly = true;
}

// Gives -1 when there is no owner or the owner is not data, so callers can compare the result with
// the DK_ values directly.
int DataDialog::ownerDataKind() const {
  const Record o = owner();
  return isData(o) ? o.dataKind() : -1;
}

// The null test is needed because the hardware form has no temporary radios.
void DataDialog::uncheckVisibility() {
  for (int id : {kPrivate, kPrivateTemporary, kShareable, kShareableTemporary, kVisibilityFile, kPublic})
    if (DialogControl* c = control(id)) c->checked = false;
}

bool DataDialog::anyVisibilityChecked() const {
  for (int id : {kPrivate, kPrivateTemporary, kShareable, kShareableTemporary, kVisibilityFile, kPublic})
    if (checked(id)) return true;
  return false;
}

void DataDialog::open() {
  PropertyDialog::open();
  const Record e = element();
  if (!e) return;
  control(kInvisible)->checked = e.status() & kStatusInvisible;
  if (kind_.displayLabel) control(kDisplayName)->checked = e.status() & kStatusDataDisplayName;
  // Past this point the visibility and force controls are used without a null test, so a kind with
  // visibility must have added them in its constructor.
  if (kind_.visibility == Visibility::None) return;
  openVisibility(e);
  control(kForceNotInstantiated)->checked = e.styleFlags() & kStyleNotInstantiated;
  control(kForceExternal)->checked = e.status() & kStatusExternal;
  if (kind_.memory != MemoryField::None) {
    DialogControl& list = *control(kMemoryType);
    // A kind keeps its memory type in one of two fields; ok() must pick the same one.
    const uint8_t index = (kind_.memory == MemoryField::Own ? e.memoryTypeIndex() : e.pointerMemoryTypeIndex()) & 0x0F;
    list.selected = index < list.items.size() ? index : -1;
  }
}

void DataDialog::openVisibility(Record e) {
  const uint8_t style = e.styleFlags();
  int id = 0;
  switch (e.elementType()) {
    // For private data either of the two bits shows as temporary.
    case ET_DATA: id = style & kStyleDataShareability ? kPrivateTemporary : kPrivate; break;
    case ET_SHARED_DATA:
      // Public and File are tested before bit 7 because storing either of them leaves that bit
      // unchanged.
      id = style & kStyleDataPublic        ? kPublic
           : style & kStyleDataFile        ? kVisibilityFile
           : style & kStyleSharedTemporary ? kShareableTemporary
                                           : kShareable;
      break;
    case ET_HARDWARE: id = style & kStyleDataShareability ? 0 : kPrivate; break;
    case ET_SHARED_HARDWARE:
      id = style & kStyleDataPublic        ? kPublic
           : style & kStyleDataFile        ? kVisibilityFile
           : style & kStyleSharedTemporary ? 0
                                           : kShareable;
      break;
    default: break;
  }
  // An id of 0 means that no radio fits the stored bits, and none is checked.
  if (DialogControl* c = id ? control(id) : nullptr) c->checked = true;
}

// Fields go straight into the record, so when a visibility or force rule refuses, the dialog stays
// open with the earlier fields already stored.
DialogOutcome DataDialog::ok() {
  editor().diagramChanged = true;
  Record e = element();
  if (!e) return DialogOutcome::Close;
  const bool hardware = kind_.visibility == Visibility::Hardware;
  // Clears bytes 132 to 323, or 132 to 1283 for hardware. Texts in that range must be stored again
  // afterwards, here or in storeOwnFields(), or they are lost.
  std::memset(e.data() + kTextsOffset, 0, hardware ? kAllTextsSize : kLabelAreaSize);
  e.setLabel(entered(kLabel));
  uint8_t status = withBits(e.status(), kStatusInvisible, checked(kInvisible));
  if (kind_.displayLabel) status = withBits(status, kStatusDataDisplayName, checked(kDisplayName));
  e.setStatus(status);
  storeFontFillColorOffsets(e);
  // With nothing selected the stored index is kept instead of being overwritten by -1.
  if (kind_.memory != MemoryField::None && control(kMemoryType)->selected >= 0) {
    const uint8_t index = static_cast<uint8_t>(control(kMemoryType)->selected);
    if (kind_.memory == MemoryField::Own) e.setMemoryTypeIndex(static_cast<uint8_t>((e.memoryTypeIndex() & 0xF0) | index));
    else e.setPointerMemoryTypeIndex(static_cast<uint8_t>((e.pointerMemoryTypeIndex() & 0xF0) | index));
  }
  if (kind_.clearsAction) e.setStyleFlags(e.styleFlags() & ~kStyleAction);
  // Must come before the visibility step, which examines the label and value just stored when the
  // owner is a pointer.
  storeOwnFields(e);
  if (kind_.visibility == Visibility::None) return DialogOutcome::Close;
  // Visibility goes before force, since storeForce() checks the element type and public bit
  // written here.
  if (!(hardware ? storeHardwareVisibility(e) : storeVisibility(e))) return DialogOutcome::StayOpen;
  return storeForce(e) ? DialogOutcome::Close : DialogOutcome::StayOpen;
}

DialogOutcome DataDialog::refuseForceExternal() {
  host().messageBox(kForceExternalPublicOnly, "", MessageIcon::Warning);
  return DialogOutcome::StayOpen;
}

// The element type and lifetime bits from the radios, under the owner rules; false when
// the dialog stays open.
bool DataDialog::storeVisibility(Record e) {
  const Record o = owner();
  auto warn = [this](std::string_view text) { host().messageBox(text, "", MessageIcon::Warning); };
  // Applies when the owning node itself has an owner. Shareable passes on to the normal path
  // below; any other choice is dropped with a warning, yet the force options are still stored.
  if (o && o.elementType() == ET_NODE && o.ownerLink() != 0 && !checked(kShareable)) {
    warn(kCloneDataShareable);  // type and lifetime stay as they were
    return true;
  }
  if (isData(o)) {
    if (o.dataKind() == DK_POINTER) {
      // A pointer's child only gives the type pointed to: no name, no value.
      if (!e.label().empty()) {
        warn(kPointerChildHasNoName);
        e.setLabel(zeros(Record::labelSize));
      }
      // The label and the value are checked separately, so an element with both shows the message
      // twice.
      if (!(kind_.valueInInitializer ? e.initializerText() : e.initialValue()).empty()) {
        warn(kPointerChildHasNoName);
        if (kind_.valueInInitializer) e.setInitializerText(zeros(Record::initializerTextSize));
        else e.setInitialValue(zeros(Record::initialValueSize));
      }
    }
    // This is a warning without refusal: the element is stored as private data whatever radio was
    // checked.
    if (checked(kShareable) || checked(kVisibilityFile) || checked(kShareableTemporary) || checked(kPublic))
      warn(kChildDataPrivate);
    // A child of data cannot be public, so forcing it external is refused before its type or
    // visibility bits are touched.
    if (checked(kForceExternal)) {
      refuseForceExternal();
      return false;
    }
    // Private to the parent, with the parent's lifetime.
    e.setElementType(ET_DATA);
    const bool temporaryParent = (o.styleFlags() & kStyleDataShareability) == kStyleDataTemporary;
    e.setStyleFlags(withVisibility(e.styleFlags(), temporaryParent ? kStyleDataTemporary : 0));
    return true;
  }
  const uint8_t style = e.styleFlags();
  if (checked(kPrivateTemporary) || checked(kPrivate)) {
    e.setElementType(ET_DATA);
    e.setStyleFlags(withVisibility(style, checked(kPrivateTemporary) ? kStyleDataTemporary : 0));
  } else {
    // From here bit 5 means File and no longer temporary; a shared temporary lifetime uses bit 7.
    // Shareable clears bits 5, 6 and 7, and the last branch stores Public.
    e.setElementType(ET_SHARED_DATA);
    if (checked(kShareable))
      e.setStyleFlags(style & ~(kStyleDataShareability | kStyleSharedTemporary));
    else if (checked(kVisibilityFile))
      e.setStyleFlags(withVisibility(style, kStyleDataFile));
    else if (checked(kShareableTemporary))
      e.setStyleFlags(static_cast<uint8_t>(withVisibility(style, 0) | kStyleSharedTemporary));
    else
      e.setStyleFlags(withVisibility(style, kStyleDataPublic));
  }
  return true;
}

// There is no owner rule or refusal for hardware: it returns true on both paths, matching
// storeVisibility() so that ok() can treat them alike.
bool DataDialog::storeHardwareVisibility(Record e) {
  const uint8_t style = e.styleFlags();
  if (checked(kPrivate)) {
    e.setElementType(ET_HARDWARE);
    e.setStyleFlags(withVisibility(style, 0));
    return true;
  }
  e.setElementType(ET_SHARED_HARDWARE);
  if (checked(kShareable))
    e.setStyleFlags(style & ~(kStyleDataShareability | kStyleSharedTemporary));
  else
    e.setStyleFlags(withVisibility(style, checked(kVisibilityFile) ? kStyleDataFile : kStyleDataPublic));
  return true;
}

// "Force not instantiated" greys the element; "Force external" needs public shared data.
bool DataDialog::storeForce(Record e) {
  // Tested first and ends the method, so Force external is not looked at when both boxes are
  // checked. The fill and grey replace what storeFontFillColorOffsets() stored earlier in ok().
  if (checked(kForceNotInstantiated)) {
    e.setStyleFlags(e.styleFlags() | kStyleNotInstantiated | kStyleFill);
    e.setColor(kGrey);
    return true;
  }
  // Fill and colour are reset only when the element was not instantiated before; otherwise the
  // user's own choice stays.
  if (e.styleFlags() & kStyleNotInstantiated) {
    e.setStyleFlags(e.styleFlags() & ~(kStyleNotInstantiated | kStyleFill));
    e.setColor(0);
  }
  if (checked(kForceExternal)) {
    const uint16_t shared = kind_.visibility == Visibility::Hardware ? ET_SHARED_HARDWARE : ET_SHARED_DATA;
    // Both bits are compared, so exactly 0x40 is accepted: File (0x20) and a mixed 0x60 are
    // refused.
    if (e.elementType() != shared || (e.styleFlags() & kStyleDataShareability) != kStyleDataPublic) {
      refuseForceExternal();
      return false;
    }
    e.setStatus(e.status() | kStatusExternal);
    return true;
  }
  // The data of an external node is external.
  const Record o = owner();
  // External is both visibility bits together (0x06), so the whole mask is compared; a plain bit
  // test would also match File (0x02) and Public (0x04).
  const bool externalNode =
      o && o.elementType() == ET_NODE && (o.kindFlags() & kKindVisibilityExternal) == kKindVisibilityExternal;
  // This also clears an earlier forced external bit when the box is now unchecked and the owner is
  // not an external node.
  e.setStatus(withBits(e.status(), kStatusExternal, externalNode));
  return true;
}

}  // namespace zuv
