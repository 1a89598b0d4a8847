// SPDX-License-Identifier: MIT
// A Qt dialog built from any dialog model: group boxes by section, aligned labels, edits
// with their limits, radio buttons, check boxes, drop-down lists, push buttons, and OK and
// Cancel. Every user action goes to the model's handlers, and the widgets then show the
// model's state again, so the model's rules are the only rules.
#pragma once

#include <QColor>
#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;

namespace zuv {

class DialogModel;

class ModelDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens the model (copying its fields into the controls) and builds the widgets.
  ModelDialog(DialogModel& model, QWidget* parent = nullptr);

  // The widget of the control with this id (the first one, for shared ids), or nullptr.
  QWidget* widgetFor(int id) const;
  QPushButton* okButton() const { return ok_; }
  QPushButton* cancelButton() const { return cancel_; }
  // The "Choose..." buttons of the colour edits, in order.
  const std::vector<QPushButton*>& colorButtons() const { return chooseButtons_; }

  // Stands in for the colour dialog in tests: gets the colour shown, returns the one chosen
  // (invalid: cancelled).
  static inline std::function<QColor(const QColor&)> colorChooser;

 public slots:
  // OK runs the model's ok(): the dialog closes only when the model says so.
  void accept() override;
  // Cancel, Esc and the close box run the model's cancel().
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  struct Labelled {
    QWidget* widget;  // a label or a button
    QString text;
    bool disabled;
  };
  void build();
  void markMnemonics(const std::vector<Labelled>& labels);
  QWidget* withColorChooser(size_t index, QWidget* edit, std::vector<Labelled>& labels);
  QWidget* makeWidget(size_t index);
  void editChanged(size_t index, const QString& text);
  void clicked(size_t index);
  void syncFromModel();

  DialogModel& model_;
  std::vector<QWidget*> widgets_;  // one per control, by index
  QPushButton* ok_ = nullptr;
  QPushButton* cancel_ = nullptr;
  std::vector<QPushButton*> chooseButtons_;
  bool syncing_ = false;
  bool shown_ = false;
  QPoint shownAt_;
};

}  // namespace zuv
