// SPDX-License-Identifier: MIT
// The generic data dialog.
#include "dialogs/generic_data_dialog.h"
#include "database/record_flags.h"
#include "platform/translation.h"

#include "session/editor.h"

namespace zuv {
namespace {
// Edits a declaration text, the place where it is composed and what the diagram displays of it.
// The constructor lays out two radio groups around the shared controls, open() ticks one radio in
// each from the element's status and layout flags, and storeOwnFields() turns the radios back into
// those bits when the base handles OK.
constexpr int kDisplayGroup = 31, kComposeGroup = 32;
}  // namespace

// With nullptr as display label the base adds no display check box. That leaves id 109 free: it is
// kDisplayName in the base and kDisplayLabel here.
GenericDataDialog::GenericDataDialog(Editor& editor)
    : DataDialog(editor, {"Data configuration: generic", "Label:", nullptr, Visibility::None, MemoryField::None, true,
                          true}) {
  addRadio(kDisplayLabel, ZUV_TRANSLATE_NOOP("zuv", "Display label"), kDisplayGroup, kDataSection);
  addRadio(kDisplayDeclaration, ZUV_TRANSLATE_NOOP("zuv", "Display data declaration"), kDisplayGroup, kDataSection)
      .sameRow = true;
  addRadio(kDisplayNeither, ZUV_TRANSLATE_NOOP("zuv", "Neither"), kDisplayGroup, kDataSection).sameRow = true;
  addFontFillAndFacts();
  auto& text = addEdit(kDeclaration, ZUV_TRANSLATE_NOOP("zuv", "Data declaration:"), 894, kTypeSection);
  text.kind = ControlKind::MultiLineEdit;
  text.width = 60;
  text.lines = 6;
  addStatic(ZUV_TRANSLATE_NOOP("zuv", "(Text in this edit-box will be composed as-is)"), kTypeSection);
  addRadio(kBeforeAllFunctions, ZUV_TRANSLATE_NOOP("zuv", "Compose before all functions"), kComposeGroup, kTypeSection);
  // This radio is disabled but can still be ticked by open() for an element whose flags already
  // say so, and OK then stores that same place again.
  addRadio(kBeforeFunction, ZUV_TRANSLATE_NOOP("zuv", "Compose before function"), kComposeGroup, kTypeSection).enabled =
      false;
  addRadio(kInsideFunction, ZUV_TRANSLATE_NOOP("zuv", "Compose inside function"), kComposeGroup, kTypeSection);
}

void GenericDataDialog::open() {
  Record e = editor().edit.dialogElement;
  // Composed inside the function unless it says otherwise, also when the dialog is cancelled.
  if (e && (e.layoutFlags() & kLayoutCompose) == 0)
    e.setLayoutFlags(static_cast<uint8_t>(e.layoutFlags() | kLayoutComposeInside));
  DataDialog::open();
  if (!e) return;
  const uint8_t status = e.status();
  // The label bit is tested first. An element with both bits set shows "Display label", and OK
  // then clears the declaration bit.
  control(status & kStatusGenericDataDisplayLabel         ? kDisplayLabel
          : status & kStatusGenericDataDisplayDeclaration ? kDisplayDeclaration
                                                          : kDisplayNeither)
      ->checked = true;
  show(kDeclaration, e.initializerText());
  // The compose bits are compared as one field, so a combination other than the two named values
  // falls through to "inside function".
  const uint8_t where = e.layoutFlags() & kLayoutCompose;
  control(where == kLayoutComposeBeforeAll ? kBeforeAllFunctions
          : where == kLayoutComposeBefore  ? kBeforeFunction
                                           : kInsideFunction)
      ->checked = true;
}

void GenericDataDialog::storeOwnFields(Record e) {
  // Just the two display bits are dropped and the rest of the status is kept. "Neither" has no bit
  // of its own: it is stored as both bits clear.
  uint8_t status = e.status() & ~(kStatusGenericDataDisplayLabel | kStatusGenericDataDisplayDeclaration);
  if (checked(kDisplayLabel)) status |= kStatusGenericDataDisplayLabel;
  if (checked(kDisplayDeclaration)) status |= kStatusGenericDataDisplayDeclaration;
  e.setStatus(status);
  // The field is zeroed over its full size first, so the end of a longer old text cannot remain
  // behind a shorter new one.
  e.setInitializerText(zeros(Record::initializerTextSize));
  e.setInitializerText(entered(kDeclaration));
  const uint8_t where = checked(kBeforeAllFunctions) ? kLayoutComposeBeforeAll
                        : checked(kBeforeFunction)   ? kLayoutComposeBefore
                        : checked(kInsideFunction)   ? kLayoutComposeInside
                                                     : 0;
  // The old compose bits are masked out before the new ones go in, or the two places would mix.
  // With no radio ticked, where is 0 and the stored place stays.
  if (where) e.setLayoutFlags(static_cast<uint8_t>((e.layoutFlags() & ~kLayoutCompose) | where));
}

}  // namespace zuv
