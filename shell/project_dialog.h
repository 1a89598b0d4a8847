// The "Project management" dialog: the diagram's project and sub-project numbers, and the
// database version shown read-only.
#pragma once

#include "platform/dialog_model.h"

namespace zuv {

struct Editor;

class ProjectDialog : public DialogModel {
 public:
  static constexpr int kProjectNumber = 204;
  static constexpr int kSubProjectNumber = 205;
  static constexpr int kDatabaseVersion = 206;
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;

  explicit ProjectDialog(Editor& editor);

  std::string caption() const override { return "Project management"; }
  void open() override;
  DialogOutcome ok() override;

 private:
  Editor& editor_;
};

// Runs the dialog over the main window: 1 when it was closed with OK, 2 with Cancel.
int showProjectManagement(Editor& editor);

}  // namespace zuv
