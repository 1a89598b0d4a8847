// SPDX-License-Identifier: MIT
// The "Project management" dialog: the diagram's project and sub-project numbers, and the
// database version shown read-only.
#pragma once

#include "platform/translation.h"
#include "session/editor_dialog.h"

namespace zuv {

class ProjectDialog : public EditorDialog {
 public:
  static constexpr int kProjectNumber = 204;
  static constexpr int kSubProjectNumber = 205;
  static constexpr int kDatabaseVersion = 206;

  explicit ProjectDialog(Editor& editor);

  std::string caption() const override { return ZUV_TRANSLATE_NOOP("zuv", "Project management"); }
  void open() override;
  DialogOutcome ok() override;
};

// Runs the dialog over the main window: 1 when it was closed with OK, 2 with Cancel.
int showProjectManagement(Editor& editor);

}  // namespace zuv
