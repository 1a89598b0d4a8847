// SPDX-License-Identifier: MIT
// The configuration and find dialogs as Qt shows them: each fits a 1024 x 768 screen, Tab
// visits the controls in the order of the layout, Enter is OK (or "Find") and Escape is
// Cancel. Each dialog is also saved as a PNG under the build folder for a look.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/dialog_layout_checks.h"
#include "app/gui_test_support.h"
#include "app/model_dialog.h"
#include "files/project_dialog.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/element_find_dialog.h"
#include "shell/language_editor_dialog.h"
#include "shell/operating_system_dialog.h"
#include "shell/preferences_dialog.h"
#include "shell/source_file_dialog.h"
#include "shell/text_find_dialog.h"
#include "support/fake_host.h"
#include "support/fixture_records.h"

namespace zuv::test {
namespace {

struct DialogCase {
  const char* file;
  std::function<std::unique_ptr<DialogModel>(Editor&)> make;
  bool enterCloses;  // "Text find" stays open on Enter ("Find")
};

template <typename D>
std::unique_ptr<DialogModel> make(Editor& e) {
  return std::make_unique<D>(e);
}

const DialogCase kDialogs[] = {
    {"language_editor", make<LanguageEditorDialog>, true}, {"project", make<ProjectDialog>, true},
    {"operating_system", make<OperatingSystemDialog>, true}, {"source_file", make<SourceFileDialog>, true},
    {"preferences", make<PreferencesDialog>, true},        {"element_find", make<ElementFindDialog>, true},
    {"text_find", make<TextFindDialog>, false},
};

class DialogsGui : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApplication();
    putElement(editor.db, 0, ET_NODE).setLabel("main");
  }
  FakeHost host;
  Editor editor{host};
};

TEST_F(DialogsGui, FitTheScreenAndTabFollowsTheLayout) {
  const std::filesystem::path shots = std::filesystem::path(ZUV_BINARY_DIR) / "tests/config-screens";
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.file);
    auto model = c.make(editor);
    checkFitAndTabOrder(*model, shots / (std::string(c.file) + ".png"));
  }
}

TEST_F(DialogsGui, EnterIsOkAndEscapeIsCancel) {
  for (const DialogCase& c : kDialogs) {
    SCOPED_TRACE(c.file);
    for (bool enter : {true, false}) {
      editor.diagramChanged = false;
      const std::vector<uint8_t> before = editor.db.block();
      auto model = c.make(editor);
      ModelDialog dialog(*model);
      dialog.show();
      QApplication::processEvents();
      // Keys go to the first edit (or whatever has the focus) as a user's would.
      QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &dialog;
      if (auto* edit = qobject_cast<QLineEdit*>(target); edit && std::string(c.file) == "element_find")
        QTest::keyClicks(edit, "0");
      QTest::keyClick(target, enter ? Qt::Key_Return : Qt::Key_Escape);
      QApplication::processEvents();
      if (!enter) {
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(editor.db.block(), before);
        EXPECT_FALSE(editor.diagramChanged);
      } else if (c.enterCloses) {
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.isVisible());
      } else {
        EXPECT_TRUE(dialog.isVisible());  // "Find" keeps the dialog open
        EXPECT_EQ(editor.view.focusElement, editor.db.recordAt(0));
        dialog.reject();
      }
    }
  }
}

// "Text find" from the menu: a window of its own, and the main window is not blocked while
// the user keeps pressing "Find".
TEST(TextFindWindow, HasNoOwnerAndStaysOpenOnFind) {
  guiApplication();
  EditorWindow window;
  std::vector<std::string> messages;
  window.host().messageBoxStandIn = [&](const QtHost::MessageBoxRequest& r) {
    messages.push_back(r.text.toStdString());
    return MessageResult::Ok;
  };
  window.show();
  QApplication::processEvents();
  // The command returns with the dialog open: no event loop of its own runs inside it.
  window.command(IDM_TEXT_FIND);
  ModelDialog* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<ModelDialog*>(w); d && d->isVisible()) dialog = d;
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "Text find");
  EXPECT_EQ(dialog->parentWidget(), nullptr);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_TRUE(window.editor().textFindOpen);
  QTest::keyClicks(dialog->widgetFor(TextFindDialog::kText), "x");
  QTest::keyClick(dialog->widgetFor(TextFindDialog::kText), Qt::Key_Return);
  QTest::keyClick(dialog->widgetFor(TextFindDialog::kText), Qt::Key_Return);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(messages.size(), 2u);  // nothing to find in the start-up diagram, twice
  dialog->reject();
  EXPECT_FALSE(window.editor().textFindOpen);
}

}  // namespace
}  // namespace zuv::test
