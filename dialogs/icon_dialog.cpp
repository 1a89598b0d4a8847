// SPDX-License-Identifier: MIT
// The shared part of the icon dialogs.
#include "dialogs/icon_dialog.h"
#include "database/record_flags.h"
#include "platform/translation.h"

#include <algorithm>

#include "session/editor.h"

namespace zuv {
namespace {
// Gives the icon dialogs their common controls and moves label, working text, display choice and
// appearance between them and the icon. A derived constructor runs after the heading and working
// text are added, puts in its own controls and must then call addSharedControls(), since open()
// and ok() use the controls added there.
constexpr int kDisplayGroup = 1;
constexpr size_t kWorkingTextLimit = 126;
}  // namespace

IconDialog::IconDialog(Editor& editor, const Texts& texts) : PropertyDialog(editor), texts_(texts) {
  addStatic(texts.heading, kWorkSection);
  addEdit(kWorkingText, texts.workingTextLabel, kWorkingTextLimit, kWorkSection).width = 60;
}

void IconDialog::addSharedControls() {
  constexpr const char* kLabelSection = "Label";
  addLabel(texts_.labelLabel, kLabelSection);
  addRadio(kDisplayLabel, texts_.displayLabel, kDisplayGroup, kLabelSection);
  addRadio(kDisplayWorkingText, texts_.displayWorkingText, kDisplayGroup, kLabelSection).sameRow = true;
  addRadio(kDisplayNeither, ZUV_TRANSLATE_NOOP("zuv", "neither"), kDisplayGroup, kLabelSection).sameRow = true;
  addFonts(kLabelSection);
  addOffsets(kLabelSection);
  addFill(9, "Fill");
  addFacts("Element", 1);
}

void IconDialog::open() {
  PropertyDialog::open();
  if (!element()) return;
  const uint8_t status = element().status();
  control(status & kStatusIconDisplayLabel         ? kDisplayLabel
          : status & kStatusIconDisplayWorkingText ? kDisplayWorkingText
                                                   : kDisplayNeither)
      ->checked = true;
  std::string_view work = element().filespec();
  // Leading blanks are not shown. For two blanks and "a.exe" the search gives 2 and two characters
  // go; for three blanks it gives npos, which min() turns into 3, leaving an empty text. Without
  // min(), remove_prefix would run past the end.
  work.remove_prefix(std::min(work.find_first_not_of(' '), work.size()));
  show(kWorkingText, work);
}

DialogOutcome IconDialog::ok() {
  editor().diagramChanged = true;
  Record e = element();
  if (!e) return DialogOutcome::Close;
  // The label and the Filespec behind it are one 192-byte area.
  e.setLabel(zeros(Record::labelSize));
  // Both parts are blanked before either text is written, so nothing of an old longer text is left
  // in the area.
  e.setFilespec(zeros(Record::filespecSize));
  e.setLabel(entered(kLabel));
  uint8_t status = e.status() & ~(kStatusIconDisplayLabel | kStatusIconDisplayWorkingText);
  if (checked(kDisplayLabel)) status |= kStatusIconDisplayLabel;
  if (checked(kDisplayWorkingText)) status |= kStatusIconDisplayWorkingText;
  e.setStatus(status);
  storeFontFillColorOffsets(e);
  e.setFilespec(entered(kWorkingText));
  // The derived dialog stores last and finds the shared fields already up to date.
  storeOwnFields(e);
  return DialogOutcome::Close;
}

}  // namespace zuv
