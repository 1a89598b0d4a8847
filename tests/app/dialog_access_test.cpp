// SPDX-License-Identifier: MIT
// The element dialogs as a desktop user meets them: beside the element they edit, a colour
// chooser beside each colour number, the lifetime radios with their meaning as text, and
// lists that show only their filled entries.
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "app/canvas_widget.h"
#include "app/dialog_placement.h"
#include "app/model_dialog.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "view/view_transform.h"

namespace zuv::test {
namespace {

TEST(DialogPlacement, BesideTheElementWhereTheScreenAllows) {
  const QRect screen(0, 0, 1000, 800), owner(5, 10, 625, 440);
  const QSize dialog(300, 200);
  struct Case {
    const char* what;
    QRect element;
    QPoint expected;
  } cases[] = {
      {"right of it", QRect(100, 300, 20, 20), QPoint(132, 209)},
      {"left of it near the right edge", QRect(900, 300, 20, 20), QPoint(588, 209)},
      {"below it when neither side has room", QRect(200, 100, 600, 20), QPoint(349, 132)},
      {"above it near the bottom", QRect(200, 700, 600, 20), QPoint(349, 488)},
      {"kept on the screen near its top", QRect(100, 0, 20, 10), QPoint(132, 0)},
      {"centred on the window with no room anywhere", QRect(50, 50, 900, 700), QPoint(167, 129)},
      {"centred on the window without an element", QRect(), QPoint(167, 129)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(placeNextTo(c.element, dialog, screen, owner), c.expected);
  }
}

class ElementDialogOnScreen : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    files.push_back(QStringLiteral(ZUV_SOURCE_DIR "/examples/worked-example.zuv"));
    window->command(IDM_OPEN);
    window->host().dialogStandIn = nullptr;  // the real dialogs
  }
  // Right-clicks the world point and runs check on the dialog that opens, then cancels it.
  void onDialogAt(int worldX, int worldY, const std::function<void(ModelDialog&)>& check) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<ModelDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      check(*dialog);
      dialog->reject();
    });
    const Point p = worldToDevice(window->editor(), worldX, worldY);
    QTest::mousePress(window->canvas(), Qt::RightButton, Qt::NoModifier, QPoint(p.x, p.y));
    EXPECT_TRUE(seen);
  }
};

TEST_F(ElementDialogOnScreen, OpensBesideTheElementItEdits) {
  // The make icon at world (84, 324): the dialog's frame starts right of it.
  onDialogAt(84, 324, [&](ModelDialog& dialog) {
    const QRect element = window->host().dialogElementOnScreen();
    ASSERT_FALSE(element.isEmpty());
    EXPECT_FALSE(dialog.frameGeometry().intersects(element));
    EXPECT_GT(dialog.frameGeometry().left(), element.right());
  });
}

TEST_F(ElementDialogOnScreen, TheColourButtonStoresTheChosenColour) {
  QColor shown;
  ModelDialog::colorChooser = [&](const QColor& now) {
    shown = now;
    return QColor(0x12, 0x34, 0x56);
  };
  onDialogAt(84, 324, [&](ModelDialog& dialog) {
    auto* number = qobject_cast<QLineEdit*>(dialog.widgetFor(220));
    ASSERT_NE(number, nullptr);
    number->setText("255");  // red: 0x0000FF
    QTest::keyClick(number, Qt::Key_0);
    QTest::keyClick(number, Qt::Key_Backspace);
    ASSERT_EQ(dialog.colorButtons().size(), 1u);
    dialog.colorButtons()[0]->click();
    EXPECT_EQ(shown, QColor(255, 0, 0));
    EXPECT_EQ(number->text(), QString::number(0x563412));  // 0x00BBGGRR
  });
  ModelDialog::colorChooser = nullptr;
}

TEST_F(ElementDialogOnScreen, LifetimeRadiosSayWhatTheyMeanAndListsShowFilledEntries) {
  // The data element "x" of the worked example at world (128, 114).
  onDialogAt(128, 114, [&](ModelDialog& dialog) {
    auto* privateTemporary = qobject_cast<QRadioButton*>(dialog.widgetFor(334));
    auto* shareableTemporary = qobject_cast<QRadioButton*>(dialog.widgetFor(400));
    ASSERT_TRUE(privateTemporary && shareableTemporary);
    EXPECT_EQ(privateTemporary->accessibleName(), "Private, temporary");
    EXPECT_EQ(shareableTemporary->accessibleName(), "Shareable, temporary");
    auto* types = qobject_cast<QComboBox*>(dialog.widgetFor(305));
    ASSERT_NE(types, nullptr);
    const Record x = window->editor().edit.dialogElement;
    for (int i = 1; i < types->count(); ++i) EXPECT_FALSE(types->itemText(i).isEmpty()) << i;
    // The entry shown is the one the element stores, by the table's index.
    EXPECT_EQ(types->currentData().toInt(), x.dataTypeIndex() & 0x0F);
  });
}

// A screen reader hears the canvas's name and, as its value, the element selected.
TEST_F(ElementDialogOnScreen, TheCanvasSaysWhichElementIsSelected) {
  QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(window->canvas());
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->text(QAccessible::Name), "Diagram");
  EXPECT_FALSE(canvas->text(QAccessible::Description).isEmpty());
  EXPECT_EQ(canvas->text(QAccessible::Value), "No element selected");
  const Point main = worldToDevice(window->editor(), 250, 154);  // node 3, "main"
  QTest::mouseClick(window->canvas(), Qt::LeftButton, Qt::NoModifier, QPoint(main.x, main.y));
  EXPECT_EQ(canvas->text(QAccessible::Value), "node 3: main");
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->inherits("zuv::FrameStripWidget")) EXPECT_FALSE(w->accessibleName().isEmpty());
}

}  // namespace
}  // namespace zuv::test
