// SPDX-License-Identifier: MIT
// "Export": the choice between a picture of the current view and one of the whole diagram,
// before the file name is asked for.
#pragma once

#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class ExportDialog : public EditorDialog {
 public:
  static constexpr int kCurrentView = 1, kWholeDiagram = 2;

  explicit ExportDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Export"); }
  DialogOutcome ok() override { return DialogOutcome::Close; }
  void moved() override {}

  bool wholeDiagram() const { return checked(kWholeDiagram); }
};

// "Export...": the dialog, then the host asks for a PNG, SVG or PDF file and writes it.
void exportCommand(Editor& editor);

}  // namespace zuv
