// SPDX-License-Identifier: MIT
// What the comment, condition and action dialogs share: the element's text, its display
// options, the ring number of conditions and actions, and the "External editor" button.
#pragma once

#include "database/diagram_database.h"
#include "session/editor_dialog.h"

namespace zuv {

class TextElementDialog : public EditorDialog {
 public:
  enum Id { kText = 401, kDisplay, kFont1, kFont15, kFont2, kFont4, kRing, kExternalEditor };

  // The captions that differ between the three dialogs.
  struct Texts {
    const char* textLabel;
    const char* limitNote;
    bool multiLine;
    const char* displayLabel;
  };

  // Edits editor.edit.dialogElement.
  TextElementDialog(Editor& editor, const Texts& texts);

  void open() override;
  // Stores the text, the display options, then each dialog's own fields; refuses nothing.
  DialogOutcome ok() override;

 protected:
  void onClicked(int id) override;
  void addRingEdit();
  // The button, the help notes (the cut-and-paste hints for multi-line texts) and one note
  // of the dialog's own.
  void addEditorButtonAndNotes(bool cutAndPasteHints, const char* note);
  virtual void storeOwnFields(Record /*element*/) {}
  Record element() const { return element_; }

 private:
  Record element_;
};

}  // namespace zuv
