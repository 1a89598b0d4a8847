// SPDX-License-Identifier: MIT
// The generic binder of dialog models to Qt widgets.
#include "app/model_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <string>

#include "app/mnemonic_text.h"
#include "app/qtgui/windows1252.h"
#include "app/translations.h"
#include "platform/dialog_model.h"
#include "shell/menu_keys.h"

namespace zuv {
namespace {

// The colour edit's "Choose..." button, which Tab reaches right after it.
constexpr char kChooserProperty[] = "zuvColorChooser";

// Multi-line edits hold CR LF line ends in the model, LF in the widget.
QString shownEditText(const DialogControl& c) {
  QString t = fromWindows1252(c.text);
  if (c.kind == ControlKind::MultiLineEdit) t.replace("\r\n", "\n");
  return t;
}

std::string modelText(const DialogControl& c, const QString& shown) {
  std::string bytes = toWindows1252(shown);
  if (c.kind != ControlKind::MultiLineEdit) return bytes;
  std::string out;
  for (char ch : bytes) {
    if (ch == '\n') out += '\r';
    out += ch;
  }
  return out;
}

bool isEdit(const DialogControl& c) { return c.kind == ControlKind::Edit || c.kind == ControlKind::MultiLineEdit; }
// Controls whose label is drawn in the cell before them.
bool hasSideLabel(const DialogControl& c) { return isEdit(c) || c.kind == ControlKind::ComboBox; }

// Visible width of an edit in characters: the model's hint, else its limit within reason.
int editColumns(const DialogControl& c) {
  if (c.width > 0) return c.width;
  const int limit = c.limit ? int(c.limit) : 40;
  return std::clamp(limit, 4, c.kind == ControlKind::MultiLineEdit ? 72 : 40);
}

// The "Courier New" face (a metric-compatible free font), at the dialog's text size.
QFont fixedPitchFont(const QFont& like) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(like.pointSizeF());
  return font;
}

}  // namespace

ModelDialog::ModelDialog(DialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setWindowTitle(shownText(model_.caption()));
  setModal(true);
  model_.open();
  build();
  syncFromModel();
}

QWidget* ModelDialog::widgetFor(int id) const {
  const auto& controls = model_.controls();
  for (size_t i = 0; i < controls.size(); ++i)
    if (controls[i].id == id && widgets_[i]) return widgets_[i];
  return nullptr;
}

QWidget* ModelDialog::makeWidget(size_t index) {
  const DialogControl& c = model_.controls()[index];
  const QString label = shownText(c.label);
  const int charWidth = fontMetrics().averageCharWidth();
  switch (c.kind) {
    case ControlKind::Edit: {
      auto* edit = new QLineEdit;
      edit->setFixedWidth(charWidth * (editColumns(c) + 2) + 8);
      connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& t) { editChanged(index, t); });
      return edit;
    }
    case ControlKind::MultiLineEdit: {
      auto* edit = new QPlainTextEdit;
      edit->setLineWrapMode(QPlainTextEdit::NoWrap);
      edit->setTabChangesFocus(true);
      // Multi-line texts are C code and comments laid out in columns: a fixed-pitch font.
      edit->setFont(fixedPitchFont(edit->font()));
      const QFontMetrics metrics(edit->font());
      const int lines = c.lines > 0 ? c.lines : 8;
      edit->setFixedSize(metrics.horizontalAdvance(QLatin1Char('x')) * (editColumns(c) + 2) + 16,
                         metrics.lineSpacing() * lines + 12);
      connect(edit, &QPlainTextEdit::textChanged, this, [this, index, edit] {
        if (!syncing_) editChanged(index, edit->toPlainText());
      });
      return edit;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(label);
      connect(box, &QCheckBox::clicked, this, [this, index] { clicked(index); });
      return box;
    }
    case ControlKind::RadioButton: {
      auto* radio = new QRadioButton(label);
      radio->setAutoExclusive(false);  // the model clears the other buttons of the group
      connect(radio, &QRadioButton::clicked, this, [this, index] { clicked(index); });
      return radio;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(label);
      button->setAutoDefault(false);
      connect(button, &QPushButton::clicked, this, [this, index] { clicked(index); });
      return button;
    }
    case ControlKind::ComboBox: {
      // Only the filled entries are listed (the first one, and the one chosen, even when
      // empty); each keeps the model's index as its data.
      auto* combo = new QComboBox;
      for (size_t i = 0; i < c.items.size(); ++i)
        if (!c.items[i].empty() || i == 0 || int(i) == c.selected) combo->addItem(fromWindows1252(c.items[i]), int(i));
      connect(combo, &QComboBox::activated, this, [this, index, combo](int i) {
        model_.select(model_.controls()[index].id, combo->itemData(i).toInt());
        syncFromModel();
      });
      return combo;
    }
    case ControlKind::Static: {
      auto* text = new QLabel(label);
      // Long notes wrap within a width that leaves their height computable by the layout;
      // notes broken into lines by their authors keep those lines.
      if (c.label.size() > 100 && c.label.find('\n') == std::string::npos) {
        text->setWordWrap(true);
        // A fixed width with the height it needs there: a grid inside a group box does not
        // ask a wrapped label for its height at the width it gets.
        const int width = charWidth * 60;
        text->setFixedWidth(width);
        text->setMinimumHeight(text->heightForWidth(width));
      }
      return text;
    }
  }
  return nullptr;
}

// Consecutive controls of one section share a group box; a section of column 0 starts a
// new band of sections, one of a later column sits right of the previous section.
void ModelDialog::build() {
  const auto& controls = model_.controls();
  widgets_.assign(controls.size(), nullptr);
  std::vector<Labelled> labels;  // the texts that get a mnemonic, in the Tab order
  auto* top = new QVBoxLayout(this);
  QHBoxLayout* band = nullptr;
  for (size_t first = 0; first < controls.size();) {
    size_t end = first;
    while (end < controls.size() && controls[end].section == controls[first].section) ++end;
    QWidget* container;
    if (controls[first].section.empty()) {
      container = new QWidget;
    } else {
      container = new QGroupBox(shownText(controls[first].section));
    }
    auto* grid = new QGridLayout(container);
    if (controls[first].section.empty()) grid->setContentsMargins(0, 0, 0, 0);
    if (!band || controls[first].column == 0) {
      band = new QHBoxLayout;
      top->addLayout(band);
    }
    band->addWidget(container, 0, Qt::AlignTop);
    int row = -1, column = 0, columns = 0;
    QLabel* lastStatic = nullptr;
    int unnamedFields = 0;
    for (size_t i = first; i < end; ++i) {
      const DialogControl& c = controls[i];
      if (row < 0 || !c.sameRow) {
        ++row;
        column = 0;
      }
      QWidget* w = makeWidget(i);
      widgets_[i] = w;
      const bool labelled = hasSideLabel(c) && !c.label.empty();
      if (labelled) {
        auto* label = new QLabel(shownText(c.label));
        label->setBuddy(w);
        labels.push_back({label, label->text(), !c.enabled});
        grid->addWidget(label, row, column++, Qt::AlignRight | Qt::AlignVCenter);
        w->setAccessibleName(label->text());
      } else if (hasSideLabel(c) && lastStatic) {
        // An edit without a label of its own is named by the static text before it.
        lastStatic->setBuddy(w);
        lastStatic->setTextFormat(Qt::AutoText);
        labels.push_back({lastStatic, lastStatic->text(), !c.enabled});
        w->setAccessibleName(lastStatic->text());
      } else if (hasSideLabel(c)) {
        // A cell of a table: named after its section (or the dialog) and its place there.
        const QString where = controls[first].section.empty() ? windowTitle() : shownText(controls[first].section);
        w->setAccessibleName(tr("%1, field %2").arg(withoutMnemonic(where)).arg(++unnamedFields));
      } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        labels.push_back({button, button->text(), !c.enabled});
        button->setAccessibleName(button->text());
      }
      if (auto* text = qobject_cast<QLabel*>(w)) {
        lastStatic = text;
        // A static text is read as it is: no "&" of it marks a letter.
        text->setTextFormat(Qt::PlainText);
      }
      if (c.colorValue) w = withColorChooser(i, w, labels);
      // A control alone in its row without a label takes the whole row, so that it does not
      // widen the first column of the rows that line up; the last control of a shorter row
      // takes the rest of it, so that a wide edit does not push the next column aside.
      const bool alone = !c.sameRow && (i + 1 == end || !controls[i + 1].sameRow);
      const bool lastInRow = i + 1 == end || !controls[i + 1].sameRow;
      if ((alone && !labelled) || (lastInRow && labelled))
        grid->addWidget(w, row, column++, 1, -1, Qt::AlignLeft | Qt::AlignVCenter);
      else
        grid->addWidget(w, row, column++, Qt::AlignLeft | Qt::AlignVCenter);
      columns = std::max(columns, column);
    }
    grid->setColumnStretch(columns, 1);
    first = end;
  }
  // Stretch after each band's sections keeps them packed to the left.
  for (int i = 0; i < top->count(); ++i)
    if (auto* b = qobject_cast<QHBoxLayout*>(top->itemAt(i)->layout())) b->addStretch(1);

  auto* buttons = new QDialogButtonBox;
  ok_ = buttons->addButton(shownText(model_.okLabel()), QDialogButtonBox::AcceptRole);
  cancel_ = buttons->addButton(shownText(model_.cancelLabel()), QDialogButtonBox::RejectRole);
  ok_->setAccessibleName(ok_->text());
  cancel_->setAccessibleName(cancel_->text());
  labels.push_back({ok_, ok_->text(), false});
  labels.push_back({cancel_, cancel_->text(), false});
  markMnemonics(labels);
  ok_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &ModelDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ModelDialog::reject);
  top->addWidget(buttons);

  // Tab visits the controls in the model's order, then OK and Cancel.
  QWidget* previous = nullptr;
  QWidget* firstFocus = nullptr;
  std::vector<QWidget*> order;
  for (QWidget* w : widgets_) {
    order.push_back(w);
    if (w)
      if (auto* choose = w->property(kChooserProperty).value<QObject*>())
        order.push_back(qobject_cast<QWidget*>(choose));
  }
  order.push_back(ok_);
  order.push_back(cancel_);
  for (QWidget* w : order) {
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (previous) setTabOrder(previous, w);
    else firstFocus = w;
    previous = w;
  }
  if (firstFocus) firstFocus->setFocus();
}

// The letters are chosen as the menus' are, over every label and button of the dialog.
void ModelDialog::markMnemonics(const std::vector<Labelled>& labels) {
  std::vector<std::string> texts;
  std::vector<bool> disabled;
  for (const Labelled& l : labels) {
    texts.push_back(toWindows1252(l.text));
    disabled.push_back(l.disabled);
  }
  const std::vector<size_t> at = mnemonicPositions(std::vector<std::string_view>(texts.begin(), texts.end()), disabled);
  for (size_t i = 0; i < labels.size(); ++i) {
    const QString marked = withMnemonic(labels[i].text, at[i]);
    if (auto* label = qobject_cast<QLabel*>(labels[i].widget))
      label->setText(marked);
    else if (auto* button = qobject_cast<QAbstractButton*>(labels[i].widget))
      button->setText(marked);
  }
}

// A colour edit keeps its decimal number; "Choose..." beside it opens the colour dialog on
// the colour the number stands for (0x00BBGGRR) and writes the one chosen back as a number.
QWidget* ModelDialog::withColorChooser(size_t index, QWidget* edit, std::vector<Labelled>& labels) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(edit);
  auto* choose = new QPushButton(tr("Choose..."));
  choose->setAutoDefault(false);
  choose->setAccessibleName(tr("Choose the colour"));
  row->addWidget(choose);
  chooseButtons_.push_back(choose);
  edit->setProperty(kChooserProperty, QVariant::fromValue<QObject*>(choose));
  labels.push_back({choose, choose->text(), false});
  connect(choose, &QPushButton::clicked, this, [this, index, choose] {
    const DialogControl& c = model_.controls()[index];
    const uint32_t value = uint32_t(std::strtoll(c.text.c_str(), nullptr, 10));
    const QColor now(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
    const QColor chosen = colorChooser ? colorChooser(now) : QColorDialog::getColor(now, this, tr("Color"));
    if (!chosen.isValid()) return;
    const uint32_t bgr = uint32_t(chosen.red()) | uint32_t(chosen.green()) << 8 | uint32_t(chosen.blue()) << 16;
    model_.setText(c.id, std::to_string(bgr));
    syncFromModel();
    choose->setFocus();
  });
  return box;
}

void ModelDialog::editChanged(size_t index, const QString& text) {
  const DialogControl& c = model_.controls()[index];
  std::string bytes = modelText(c, text);
  // Typing past the limit is refused; a longer stored text stays as it is until edited.
  if (c.limit && bytes.size() > c.limit && bytes.size() > c.text.size()) {
    QApplication::beep();
  } else {
    model_.setText(c.id, bytes);
  }
  syncFromModel();
}

void ModelDialog::clicked(size_t index) {
  model_.click(model_.controls()[index].id);
  if (model_.closeRequested()) {
    QDialog::accept();
    return;
  }
  syncFromModel();
}

void ModelDialog::syncFromModel() {
  syncing_ = true;
  const auto& controls = model_.controls();
  for (size_t i = 0; i < controls.size(); ++i) {
    const DialogControl& c = controls[i];
    QWidget* w = widgets_[i];
    if (!w) continue;
    w->setEnabled(c.enabled);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      const QString t = shownEditText(c);
      if (edit->text() != t) {
        const int cursor = edit->cursorPosition();
        edit->setText(t);
        edit->setCursorPosition(std::min<int>(cursor, int(t.size())));
      }
      edit->setReadOnly(c.readOnly);
    } else if (auto* multi = qobject_cast<QPlainTextEdit*>(w)) {
      const QString t = shownEditText(c);
      if (multi->toPlainText() != t) multi->setPlainText(t);
      multi->setReadOnly(c.readOnly);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      if (c.kind != ControlKind::PushButton) button->setChecked(c.checked);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      combo->setCurrentIndex(combo->findData(c.selected));
    }
  }
  syncing_ = false;
}

void ModelDialog::accept() {
  if (model_.ok() == DialogOutcome::Close) QDialog::accept();
  else syncFromModel();
}

void ModelDialog::reject() {
  model_.cancel();
  QDialog::reject();
}

void ModelDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  shown_ = true;
  shownAt_ = pos();
}

void ModelDialog::moveEvent(QMoveEvent* event) {
  QDialog::moveEvent(event);
  if (shown_ && pos() != shownAt_) {
    shownAt_ = pos();
    model_.moved();
  }
}

}  // namespace zuv
