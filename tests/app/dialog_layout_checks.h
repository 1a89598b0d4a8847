// Checks every dialog's Qt form must pass: it fits a 1024 x 768 screen and Tab visits the
// controls in the model's order, then OK and Cancel. The form is also saved as a PNG.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/model_dialog.h"
#include "session/editor_dialog.h"
#include "platform/dialog_model.h"

namespace zuv::test {

// The widgets Tab should reach, in the model's order, then the two buttons.
inline std::vector<QWidget*> expectedTabStops(const ModelDialog& dialog, const DialogModel& model) {
  std::vector<QWidget*> stops;
  for (const DialogControl& c : model.controls()) {
    QWidget* w = dialog.widgetFor(c.id);
    if (c.id == kStaticId || !w || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) continue;
    if (std::find(stops.begin(), stops.end(), w) == stops.end()) stops.push_back(w);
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
