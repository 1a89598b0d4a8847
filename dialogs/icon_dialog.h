// SPDX-License-Identifier: MIT
// What the three icon dialogs share: the heading, the working text (the icon's Filespec),
// the label and its display options, font size, fill and colour, label offsets and the
// element facts; OK stores them and refuses nothing.
#pragma once

#include "dialogs/property_dialog.h"

namespace zuv {

class IconDialog : public PropertyDialog {
 public:
  enum Id { kDisplayLabel = 501, kDisplayWorkingText, kDisplayNeither, kWorkingText };

  // The texts that differ between the three dialogs.
  struct Texts {
    const char* heading;
    const char* workingTextLabel;
    const char* labelLabel;
    const char* displayLabel;
    const char* displayWorkingText;
  };

  // Adds the heading and the working-text edit; the dialog then adds what belongs right
  // below them, and the shared controls with addSharedControls().
  IconDialog(Editor& editor, const Texts& texts);

  void open() override;
  DialogOutcome ok() override;

 protected:
  void addSharedControls();
  // Stores what a dialog adds to the shared fields.
  virtual void storeOwnFields(Record /*icon*/) {}
  static constexpr const char* kWorkSection = "Icon";

 private:
  Texts texts_;
};

}  // namespace zuv
