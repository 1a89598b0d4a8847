// SPDX-License-Identifier: MIT
// The text-file icon dialog.
#include "dialogs/textfile_icon_dialog.h"
#include "database/record_flags.h"
#include "platform/translation.h"

namespace zuv {
namespace {
// Lets the user choose what code generation inserts for a text-file icon and edit the icon's own
// text. The choice lives in the mode bits of the icon's mark flags, the text in its initializer
// text. Opening loads both into the controls, a click on a radio locks or unlocks the text, and
// storing writes them back.
constexpr int kModeGroup = 2;
constexpr size_t kTextLimit = 894;
}  // namespace

TextFileIconDialog::TextFileIconDialog(Editor& editor)
    : IconDialog(editor, {"OPEN A TEXT-FILE WITH TEXT-EDITOR", "[path]filename of text-file:",
                          "Enter a label for the icon:", "Display label", "Display filespec"}) {
  addSharedControls();
  constexpr const char* kGeneration = "Code generation";
  addStatic(
      "If icon is attached to (child of) a node (normal-function, isr-function, or inline-code), text will be "
      "inserted:",
      kGeneration);
  addRadio(kInclude, ZUV_TRANSLATE_NOOP("zuv", "#include \"[path]filename\""), kModeGroup, kGeneration);
  addRadio(kContents, ZUV_TRANSLATE_NOOP("zuv", "Contents of text-file"), kModeGroup, kGeneration).sameRow = true;
  addRadio(kThisText, ZUV_TRANSLATE_NOOP("zuv", "This text:"), kModeGroup, kGeneration).sameRow = true;
  auto& text = addEdit(kText, "", kTextLimit, kGeneration);
  text.kind = ControlKind::MultiLineEdit;
  text.width = 60;
  text.lines = 6;
}

void TextFileIconDialog::open() {
  IconDialog::open();
  Record icon = element();
  if (!icon) return;
  show(kText, icon.initializerText());
  // Locked before the owner check, so the text of a free icon shows but cannot be edited.
  control(kText)->readOnly = true;
  if (!owner()) return;  // no code generation choice for a free icon
  // An attached icon always has a choice: the include, set at once when it has none.
  uint8_t mode = icon.markFlags() & kMarkTextFileMode;
  if (mode != kMarkTextFileInclude && mode != kMarkTextFileContents && mode != kMarkTextFileOwnText) {
    // This changes the record already on opening, before storeOwnFields runs.
    icon.setMarkFlags(icon.markFlags() | kMarkTextFileInclude);
    mode = kMarkTextFileInclude;
  }
  control(mode == kMarkTextFileInclude    ? kInclude
          : mode == kMarkTextFileContents ? kContents
                                          : kThisText)
      ->checked = true;
  control(kText)->readOnly = mode != kMarkTextFileOwnText;
}

// Only the lock changes: words typed under "This text:" stay in the box while another radio is
// selected.
void TextFileIconDialog::onClicked(int id) {
  if (id == kInclude || id == kContents || id == kThisText) control(kText)->readOnly = id != kThisText;
}

void TextFileIconDialog::storeOwnFields(Record icon) {
  const uint8_t mode = checked(kInclude)    ? kMarkTextFileInclude
                       : checked(kContents) ? kMarkTextFileContents
                       : checked(kThisText) ? kMarkTextFileOwnText
                                            : 0;
  // With no radio selected, as a free icon opens, flags and text stay as they were.
  if (!mode) return;
  // The old mode bits are cleared first so that two modes never combine; the other mark flags are
  // kept.
  icon.setMarkFlags(static_cast<uint8_t>((icon.markFlags() & ~kMarkTextFileMode) | mode));
  // The include and contents modes leave the stored text untouched, so it shows again on the next
  // opening.
  if (mode != kMarkTextFileOwnText) return;
  // Zeros over the full field keep the tail of a longer old text from surviving behind a shorter
  // new one.
  icon.setInitializerText(zeros(Record::initializerTextSize));
  icon.setInitializerText(entered(kText));
}

}  // namespace zuv
