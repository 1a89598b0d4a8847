// SPDX-License-Identifier: MIT
// The shared part of the text element dialogs.
#include "dialogs/text_element_dialog.h"
#include "platform/translation.h"

#include "database/number_format.h"
#include "database/record_flags.h"
#include "editing/external_editor.h"
#include "session/editor.h"

namespace zuv {
namespace {
// Holds what the text element dialogs share: the text, the display box, the font and the external
// editor button. Derived dialogs choose the wording and may add a ring number; open() loads the
// element, and ok() stores the shared controls before handing the record to storeOwnFields(). The
// external editor is a second way out, which closes the dialog without passing through ok().
constexpr int kFontGroup = 1;
constexpr int kFontIds[] = {TextElementDialog::kFont1, TextElementDialog::kFont15, TextElementDialog::kFont2,
                            TextElementDialog::kFont4};
constexpr size_t kTextLimit = 1022;
}  // namespace

TextElementDialog::TextElementDialog(Editor& editor, const Texts& texts) : EditorDialog(editor) {
  auto& text = addEdit(kText, texts.textLabel, kTextLimit);
  // The edit starts as a single line and is turned into a ten-line one on request.
  if (texts.multiLine) {
    text.kind = ControlKind::MultiLineEdit;
    text.lines = 10;
  }
  text.width = 60;
  addStatic(texts.limitNote);
  addCheckBox(kDisplay, texts.displayLabel);
  const char* fonts[] = {"Font x1", "Font x1.5", "Font x2", "Font x4"};
  for (int i = 0; i < 4; ++i) addRadio(kFontIds[i], fonts[i], kFontGroup, "Font").sameRow = i > 0;
}

// Optional: open() looks for this edit and fills it only where a dialog has added it.
void TextElementDialog::addRingEdit() { addEdit(kRing, ZUV_TRANSLATE_NOOP("zuv", "Ring#:"), 2).width = 3; }

void TextElementDialog::addEditorButtonAndNotes(bool cutAndPasteHints, const char* note) {
  // A null note adds no line.
  if (note) addStatic(note);
  DialogControl button;
  button.id = kExternalEditor;
  button.kind = ControlKind::PushButton;
  button.label = "External editor";
  add(std::move(button));
  if (cutAndPasteHints) {
    addStatic(ZUV_TRANSLATE_NOOP("zuv", "Ctrl-x : Cut selection"));
    addStatic(ZUV_TRANSLATE_NOOP("zuv", "Ctrl-v: Paste from clipboard"));
  }
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "NOTE: see Control/ Language & Editor... for configuring external editor."));
}

void TextElementDialog::open() {
  element_ = editor().edit.dialogElement;
  if (!element_) return;
  show(kText, element_.elementText());
  control(kDisplay)->checked = element_.status() & kStatusTextElementDisplay;
  // Status bits of 24 give index 3, Font x4.
  control(kFontIds[(element_.status() & kStatusFont) >> 3])->checked = true;
  if (control(kRing)) show(kRing, formatDecimalFrom(element_.ringNumber(), 1));
}

void TextElementDialog::onClicked(int id) {
  // A finished round trip leaves the edited text in the element and closes the dialog
  // without storing its other controls.
  if (id == kExternalEditor && element_ && runExternalEditor(editor(), element_)) requestClose();
}

DialogOutcome TextElementDialog::ok() {
  // Comes before the element check, so the diagram counts as changed after OK in either case.
  editor().diagramChanged = true;
  if (!element_) return DialogOutcome::Close;
  Record e = element_;
  // Zeroing the whole text field first keeps the end of a longer old text from surviving.
  e.setElementText(zeros(Record::elementTextSize));
  e.setElementText(entered(kText));
  // Sets or clears the display bit and empties the font bits in one step; the loop then adds the
  // checked font, 8 for x1.5 or 16 for x2.
  uint8_t status = withBits(e.status(), kStatusTextElementDisplay, checked(kDisplay)) & ~kStatusFont;
  for (int i = 0; i < 4; ++i)
    if (checked(kFontIds[i])) status |= static_cast<uint8_t>(i << 3);
  e.setStatus(status);
  // Called last, so a derived dialog finds the new text and status already in the record.
  storeOwnFields(e);
  return DialogOutcome::Close;
}

}  // namespace zuv
