// SPDX-License-Identifier: MIT
// Checks every dialog's Qt form must pass: it fits a 1024 x 768 screen and Tab visits the
// controls in the model's order, then OK and Cancel. The form is also saved as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model_dialog.h"
#include "session/editor_dialog.h"
#include "platform/dialog_model.h"

namespace zuv::test {

// The widgets Tab should reach, in the model's order (a colour edit's "Choose..." right
// after it), then the two buttons.
inline std::vector<QWidget*> expectedTabStops(const ModelDialog& dialog, const DialogModel& model) {
  std::vector<QWidget*> stops;
  size_t chooser = 0;
  for (const DialogControl& c : model.controls()) {
    QWidget* w = dialog.widgetFor(c.id);
    QWidget* choose =
        c.colorValue && chooser < dialog.colorButtons().size() ? dialog.colorButtons()[chooser++] : nullptr;
    if (c.id == kStaticId || !w || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (std::find(stops.begin(), stops.end(), w) == stops.end()) stops.push_back(w);
    if (choose) stops.push_back(choose);
  }
  stops.push_back(dialog.okButton());
  stops.push_back(dialog.cancelButton());
  return stops;
}

// Shows the form of the model, checks its size and Tab order, saves it as shot, closes it.
inline void checkFitAndTabOrder(DialogModel& model, const std::filesystem::path& shot) {
  ModelDialog dialog(model);
  dialog.show();
  QApplication::processEvents();
  // Room is left for the window frame and a desktop panel.
  EXPECT_LE(dialog.width(), 1000);
  EXPECT_LE(dialog.height(), 720);
  std::filesystem::create_directories(shot.parent_path());
  EXPECT_TRUE(dialog.grab().save(QString::fromStdString(shot.string())));

  // Every control Tab reaches has a name for screen readers, and no mnemonic letter is
  // used twice.
  std::vector<QChar> letters;
  for (QWidget* w : dialog.findChildren<QWidget*>()) {
    if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(&dialog) && !qobject_cast<QDialogButtonBox*>(w))
      EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className() << " without a name";
    QString text;
    if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) text = label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) text = button->text();
    const qsizetype at = text.replace("&&", "").indexOf('&');
    if (at < 0 || at + 1 >= text.size()) continue;
    const QChar letter = text[at + 1].toLower();
    EXPECT_EQ(std::count(letters.begin(), letters.end(), letter), 0) << "mnemonic " << text.toStdString();
    letters.push_back(letter);
  }

  const std::vector<QWidget*> stops = expectedTabStops(dialog, model);
  ASSERT_GE(stops.size(), 3u);
  stops.front()->setFocus();
  QApplication::processEvents();
  for (size_t i = 1; i < stops.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), stops[i]) << "tab stop " << i;
  }
  dialog.reject();
}

}  // namespace zuv::test
