// SPDX-License-Identifier: MIT
// The open and save dialogs for diagram files: the "TALVEX Data Files " filter, the default
// extension "zuv", a start in the folder last used, and a save dialog that refuses an
// existing name before it closes (Save as never replaces a file).
#pragma once

#include <QFileDialog>
#include <functional>

namespace zuv {

class DiagramFileDialog : public QFileDialog {
  Q_OBJECT

 public:
  enum class Kind { Open, Save };
  static constexpr char kExistingNameRefused[] =
      "Save as never replaces a file, and a file of that name exists already. Please choose another name.";

  DiagramFileDialog(Kind kind, const QString& folder);

  // Shows the refusal of an existing name; a warning box over the dialog unless replaced.
  std::function<void(const QString& text)> refuse;

 public slots:
  void accept() override;

 private:
  Kind kind_;
};

}  // namespace zuv
