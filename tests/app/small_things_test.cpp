// SPDX-License-Identifier: MIT
// Small things in the real window: the title of a message box without caption, message texts
// shown as plain text, and the fixed-pitch font of the multi-line edits (the prelude is C code).
#include <QFontInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include "app/model_dialog.h"
#include "gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/source_file_dialog.h"

namespace zuv::test {
namespace {

// Runs check on the modal window that the command opens, then closes it.
template <typename Check>
void onModal(EditorWindow& window, int command, Check check) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    check(modal);
    seen = true;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) box->done(QMessageBox::Ok);
    else if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  window.command(command);
  EXPECT_TRUE(seen);
}

TEST_F(WindowFixture, BoxWithoutCaptionIsTitledLikeTheMainWindow) {
  window->host().messageBoxStandIn = nullptr;
  onModal(*window, IDM_MOVE_SELECTED, [](QWidget* box) {  // "You have got to highlight ..."
    EXPECT_EQ(box->windowTitle(), "Win32 TALVEX Corvantis");
  });
  onModal(*window, IDM_ABOUT, [](QWidget* box) { EXPECT_EQ(box->windowTitle(), "About TALVEX"); });
}

TEST_F(WindowFixture, PreludeIsEditedInAFixedPitchFont) {
  window->host().dialogStandIn = nullptr;
  onModal(*window, IDM_GENERATED_SOURCE_FILE, [](QWidget* modal) {
    auto* dialog = qobject_cast<ModelDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    auto* prelude = qobject_cast<QPlainTextEdit*>(dialog->widgetFor(SourceFileDialog::kPrelude));
    ASSERT_NE(prelude, nullptr);
    EXPECT_TRUE(QFontInfo(prelude->font()).fixedPitch()) << QFontInfo(prelude->font()).family().toStdString();
  });
}

// A message can carry a diagram's texts (the trust question names the diagram's program):
// markup in them is shown as it stands, never rendered, so nothing in the command is hidden.
TEST_F(WindowFixture, MessageTextsAreShownAsPlainText) {
  window->host().messageBoxStandIn = nullptr;
  const std::string text =
      "This diagram asks TALVEX to run sh -c \"<font size=1>touch pwned</font>\" vi. Run programs named by this "
      "diagram?";
  for (MessageButtons buttons : {MessageButtons::Ok, MessageButtons::RunAlwaysCancel}) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->textFormat(), Qt::PlainText);
      EXPECT_EQ(box->text().toStdString(), text);
      seen = true;
      box->done(QMessageBox::Ok);
    });
    window->host().messageBox(text, "", MessageIcon::Question, buttons);
    EXPECT_TRUE(seen);
  }
}

}  // namespace
}  // namespace zuv::test
