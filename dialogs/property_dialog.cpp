// SPDX-License-Identifier: MIT
// The controls the icon and data dialogs share.
#include "dialogs/property_dialog.h"
#include "platform/translation.h"

#include "database/number_format.h"
#include "database/record_flags.h"
#include "session/editor.h"

namespace zuv {
namespace {
// Builds the controls that several element dialogs have in common, fills them from the element and
// writes the editable display settings back. A derived dialog first calls the add functions;
// open() then takes the element from the editor, and storeFontFillColorOffsets() reads the
// controls on OK. All of this relies on the order of kFontIds, where a font's index is also its
// number in the status bits.
constexpr int kFontGroup = 11, kFillGroup = 12;
constexpr int kFontIds[] = {PropertyDialog::kFont1, PropertyDialog::kFont15, PropertyDialog::kFont2,
                            PropertyDialog::kFont4};
}  // namespace

PropertyDialog::PropertyDialog(Editor& editor) : EditorDialog(editor) {}

void PropertyDialog::addLabel(std::string label, std::string section) {
  addEdit(kLabel, std::move(label), 62, std::move(section)).width = 32;
}

void PropertyDialog::addFonts(std::string section) {
  const char* fonts[] = {"Font x1", "Font x1.5", "Font x2", "Font x4"};
  // The first font starts a row and the other three join it.
  for (int i = 0; i < 4; ++i) addRadio(kFontIds[i], fonts[i], kFontGroup, section).sameRow = i > 0;
}

void PropertyDialog::addFill(size_t colorLimit, std::string section) {
  addRadio(kNoFill, ZUV_TRANSLATE_NOOP("zuv", "No fill"), kFillGroup, section);
  addRadio(kColorFill, ZUV_TRANSLATE_NOOP("zuv", "Color fill"), kFillGroup, section).sameRow = true;
  DialogControl& color = addEdit(kColor, ZUV_TRANSLATE_NOOP("zuv", "32-bit color (dec):"), colorLimit, section);
  color.width = 11;
  color.colorValue = true;
}

void PropertyDialog::addOffsets(std::string section) {
  addEdit(kOffsetX, ZUV_TRANSLATE_NOOP("zuv", "X offset:"), 3, section).width = 4;
  auto& y = addEdit(kOffsetY, ZUV_TRANSLATE_NOOP("zuv", "Y offset:"), 3, section);
  y.width = 4;
  y.sameRow = true;
}

void PropertyDialog::addFacts(std::string section, int column) {
  for (auto [id, label] : {std::pair{kFileNumber, "File #:"}, {kElementNumber, "Element number:"},
                           {kOwner, "Who owns me?"}}) {
    auto& c = addEdit(id, label, 0, section);
    c.readOnly = true;
    // The owner is shown by its label, which needs more room than the two numbers.
    c.width = id == kOwner ? 20 : 6;
    c.column = column;
  }
}

DialogControl& PropertyDialog::addButton(int id, std::string label, std::string section) {
  DialogControl c;
  c.id = id;
  c.kind = ControlKind::PushButton;
  c.label = std::move(label);
  c.section = std::move(section);
  return add(std::move(c));
}

DialogControl& PropertyDialog::addList(int id, std::string label, std::vector<std::string> items,
                                       std::string section) {
  DialogControl c;
  c.id = id;
  c.kind = ControlKind::ComboBox;
  c.label = std::move(label);
  c.section = std::move(section);
  c.items = std::move(items);
  return add(std::move(c));
}

// Without an element the result is a null record, so callers test it before use.
Record PropertyDialog::owner() const {
  return element_ ? element_.database()->resolveLink(element_.ownerLink()) : Record{};
}

void PropertyDialog::open() {
  element_ = editor().edit.dialogElement;
  // With no element the controls stay as they were built.
  if (!element_) return;
  const Record e = element_;
  show(kLabel, e.label());
  // A masked status of 16 gives index 2, which is Font x2. The font and fill buttons are used
  // without a null check, so they must have been added before opening.
  control(kFontIds[(e.status() & kStatusFont) >> 3])->checked = true;
  control(e.styleFlags() & kStyleFill ? kColorFill : kNoFill)->checked = true;
  // The same 32 bits read differently: 0xFFFFFFFF shows as -1 when signed and as 4294967295 when
  // unsigned.
  show(kColor, unsignedColor ? formatDecimalFrom(e.color(), 1) : formatSigned(static_cast<int32_t>(e.color())));
  show(kOffsetX, formatSigned(e.labelOffsetX()));
  show(kOffsetY, formatSigned(e.labelOffsetY()));
  show(kFileNumber, formatDecimalFrom(e.fileNumber(), 5));
  show(kElementNumber, formatDecimalFrom(e.elementNumber(), 5));
  const Record o = owner();
  // An element that is its own owner shows EXTERNAL only if its external bit is set; otherwise its
  // own label appears as the owner.
  if (o == e && (e.status() & kStatusExternal)) show(kOwner, "EXTERNAL");
  else if (o) show(kOwner, o.label());
}

void PropertyDialog::storeFontFillColorOffsets(Record e) const {
  // The old font bits must go before the loop, since OR-ing alone would mix them with the new
  // ones: 8 and 16 would give 24, Font x4.
  uint8_t status = e.status() & ~kStatusFont;
  for (int i = 0; i < 4; ++i)
    if (checked(kFontIds[i])) status |= static_cast<uint8_t>(i << 3);
  e.setStatus(status);
  e.setStyleFlags(withBits(e.styleFlags(), kStyleFill, checked(kColorFill)));
  // The cast wraps a parsed -1 to 4294967295, the same bits that open() shows as -1 in signed
  // form.
  e.setColor(static_cast<uint32_t>(parseNumber(entered(kColor))));
  e.setLabelOffsetX(static_cast<int16_t>(parseNumber(entered(kOffsetX))));
  e.setLabelOffsetY(static_cast<int16_t>(parseNumber(entered(kOffsetY))));
}

}  // namespace zuv
