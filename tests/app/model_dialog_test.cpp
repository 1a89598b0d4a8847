// SPDX-License-Identifier: MIT
// The generic dialog binder: widgets built from the model, user actions routed to the
// model's handlers, limits, read-only edits, OK that may keep the dialog open, and Cancel.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "app/model_dialog.h"
#include "files/project_dialog.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/preferences_dialog.h"
#include "support/fake_host.h"

namespace zuv::test {
namespace {

// Each test gets a fresh fixture: SetUp makes sure the Qt application exists before any widget is
// built, and host is declared before editor because members are initialised in that order and the
// editor is constructed from the host.
class ModelDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { guiApplication(); }
  FakeHost host;
  Editor editor{host};
};

// The number 5 is shown right-aligned in four characters, so the field starts out full at its
// limit of four.
TEST_F(ModelDialogTest, EditsShowTheModelAndTypingIsCutAtTheLimit) {
  editor.db.setProjectNumber(5);
  ProjectDialog model(editor);
  ModelDialog dialog(model);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Project management");
  auto* project = qobject_cast<QLineEdit*>(dialog.widgetFor(204));
  auto* version = qobject_cast<QLineEdit*>(dialog.widgetFor(206));
  ASSERT_TRUE(project && version);
  EXPECT_EQ(project->text(), "   5");
  EXPECT_TRUE(version->isReadOnly());
  EXPECT_EQ(version->text(), "  10");

  // QLineEdit::clear() emits textChanged but not textEdited, which is kept for user edits.
  // Emptying the model by hand as well lets both sides start empty whichever signal the dialog
  // listens to.
  project->clear();
  model.setText(204, "");
  // Of six typed keys the first four stay, and the model must hold the same cut text as the
  // widget.
  QTest::keyClicks(project, "123456");
  EXPECT_EQ(project->text(), "1234");
  EXPECT_EQ(model.text(204), "1234");

  QTest::keyClick(project, Qt::Key_Return);  // Enter is OK
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The typed text reaches the database as a number once OK has run.
  EXPECT_EQ(editor.db.projectNumber(), 1234);
  EXPECT_TRUE(editor.diagramChanged);
}

TEST_F(ModelDialogTest, EscapeCancelsAndLeavesTheHeader) {
  ProjectDialog model(editor);
  ModelDialog dialog(model);
  dialog.show();
  QTest::keyClicks(dialog.widgetFor(205), "9");
  // The 9 went to field 205, but the key goes to the dialog itself, and the database's sub-project
  // number must still be 0.
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(editor.db.subProjectNumber(), 0);
  EXPECT_FALSE(editor.diagramChanged);
}

TEST_F(ModelDialogTest, ClicksGoThroughTheModelAndSectionsBecomeGroupBoxes) {
  editor.db.setDisplayPrefs(0x00);  // concentric rings, no colour-coded rings
  PreferencesDialog model(editor);
  ModelDialog dialog(model);
  dialog.show();
  auto* concentric = qobject_cast<QRadioButton*>(dialog.widgetFor(PreferencesDialog::kConcentric));
  auto* growUp = qobject_cast<QRadioButton*>(dialog.widgetFor(PreferencesDialog::kGrowUp));
  auto* rings = qobject_cast<QCheckBox*>(dialog.widgetFor(PreferencesDialog::kColorRings));
  ASSERT_TRUE(concentric && growUp && rings);
  EXPECT_TRUE(concentric->isChecked());
  QTest::mouseClick(growUp, Qt::LeftButton);
  EXPECT_TRUE(model.checked(PreferencesDialog::kGrowUp));
  EXPECT_FALSE(model.checked(PreferencesDialog::kConcentric));
  EXPECT_FALSE(concentric->isChecked());  // the model cleared the group, the widget follows
  QTest::mouseClick(rings, Qt::LeftButton);
  EXPECT_TRUE(model.checked(PreferencesDialog::kColorRings));

  // findChildren searches the whole widget tree, so nested boxes are found too. Their order is not
  // checked.
  QStringList boxes;
  for (QGroupBox* box : dialog.findChildren<QGroupBox*>()) boxes << box->title();
  EXPECT_TRUE(boxes.contains("Arrow keys: diagram scrolling"));
  EXPECT_TRUE(boxes.contains("Display options"));
  EXPECT_TRUE(boxes.contains("TALVEX emergency fix"));

  QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  // The preferences started at 0x00, so the two clicks together account for 0x05, that is 0x04
  // plus 0x01.
  EXPECT_EQ(editor.db.displayPrefs(), 0x05);
}

// A model whose OK refuses once: the dialog stays open and shows the model's state.
class RefusingDialog : public DialogModel {
 public:
  explicit RefusingDialog(Host& host) : DialogModel(host) {
    DialogControl edit;
    edit.id = 7;
    edit.kind = ControlKind::Edit;
    edit.label = "Name:";
    edit.limit = 8;
    add(edit);
  }
  // The byte E9 is é in Windows-1252 but not valid UTF-8 on its own, so the title comes out right
  // only if the dialog converts it.
  std::string caption() const override { return "Caf\xe9"; }  // Windows-1252
  std::string okLabel() const override { return "Find"; }
  // The first call changes the model's text without touching a widget, so the new text can appear
  // only if the dialog reads the model again.
  DialogOutcome ok() override {
    ++oks;
    if (oks == 1) {
      control(7)->text = "fixed";
      return DialogOutcome::StayOpen;
    }
    return DialogOutcome::Close;
  }
  int oks = 0;
};

TEST_F(ModelDialogTest, OkThatKeepsTheDialogOpenShowsTheModelAgain) {
  RefusingDialog model(host);
  ModelDialog dialog(model);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Café"));
  // The model gives plain "Find"; the ampersand added to it makes F the button's shortcut key.
  EXPECT_EQ(dialog.okButton()->text(), "&Find");
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(qobject_cast<QLineEdit*>(dialog.widgetFor(7))->text(), "fixed");
  dialog.accept();
  EXPECT_FALSE(dialog.isVisible());
  // Two accepts, two calls: the refused one and the one that closed the dialog each reached the
  // model once.
  EXPECT_EQ(model.oks, 2);
}

}  // namespace
}  // namespace zuv::test
