// The find commands in the real window: the flash of the found element survives the
// repaint that comes when the main window gets the focus back, and "Text find" sits beside
// the main window, one at a time.
#include <QFocusEvent>
#include <QTest>

#include <QScreen>
#include <QTimer>

#include "app/canvas_widget.h"
#include "app/dialog_placement.h"
#include "app/model_dialog.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/element_find_dialog.h"

namespace zuv::test {
namespace {

// Element 2 of the worked example, the node "show", has its centre at world (500, 196).
const QPoint kShowCentre(500 - 4, 196 - 4);

class FindTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    files.push_back(QStringLiteral(ZUV_SOURCE_DIR "/examples/worked-example.zuv"));
    window->command(IDM_OPEN);
    settle();
    normal = pixel(kShowCentre);
  }
  void settle() { QTest::qWait(50); }
  QColor pixel(QPoint p) { return window->canvas()->picture().pixelColor(p); }
  // The window system's focus return to the canvas after a dialog.
  void focusBack() {
    QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(window->canvas(), &in);
    settle();
  }
  void findElement(const char* number) {
    dialogs.push_back([number](DialogModel& d) {
      d.setText(ElementFindDialog::kNumber, number);
      return d.ok() == DialogOutcome::Close;
    });
    window->command(IDM_ELEMENT_FIND);
  }
  QColor normal;
};

TEST_F(FindTest, ElementFindFlashIsStillOnTheScreenAfterTheFocusComesBack) {
  for (int round = 0; round < 2; ++round) {
    findElement("2");
    settle();
    EXPECT_NE(pixel(kShowCentre), normal) << "flashed, round " << round;
    focusBack();
    EXPECT_NE(pixel(kShowCentre), normal) << "still flashed, round " << round;
    // The next full repaint of its own draws it plainly again.
    window->editor().host.invalidate(true);
    window->editor().redraw.redrawState = REDRAW_FULL;
    settle();
    EXPECT_EQ(pixel(kShowCentre), normal) << "round " << round;
  }
}

// The open dialogs "Text find" opened.
std::vector<ModelDialog*> openTextFinds() {
  std::vector<ModelDialog*> open;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<ModelDialog*>(w); d && d->isVisible() && d->windowTitle() == "Text find")
      open.push_back(d);
  return open;
}

TEST_F(FindTest, TextFindSitsBesideTheMainWindowAndOnlyOnce) {
  window->host().dialogStandIn = nullptr;  // the real dialog
  bool checked = false;
  QTimer::singleShot(0, [&] {
    std::vector<ModelDialog*> open = openTextFinds();
    ASSERT_EQ(open.size(), 1u);
    ModelDialog* dialog = open[0];
    const QRect available = window->screen()->availableGeometry();
    EXPECT_EQ(dialog->frameGeometry().topLeft(),
              placeBeside(window->frameGeometry(), dialog->frameGeometry().size(), available));
    if (window->frameGeometry().right() + dialog->frameGeometry().width() < available.right()) {
      EXPECT_FALSE(dialog->frameGeometry().intersects(window->frameGeometry()));
    }
    // The command again, while it is open: no second dialog.
    window->command(IDM_TEXT_FIND);
    EXPECT_EQ(openTextFinds().size(), 1u);
    checked = true;
    dialog->reject();
  });
  window->command(IDM_TEXT_FIND);
  EXPECT_TRUE(checked);
  EXPECT_TRUE(openTextFinds().empty());
  EXPECT_FALSE(window->editor().textFindOpen);
}

TEST(DialogPlacement, RightOfTheWindowElseBelowElseAtTheScreenEdge) {
  const QRect screen(0, 0, 1280, 1024), owner(5, 10, 625, 440);
  struct Case {
    QRect screen, owner;
    QSize dialog;
    QPoint at;
  } cases[] = {
      {screen, owner, {650, 200}, {630, 10}},                      // right of it, to the screen edge
      {screen, owner, {651, 200}, {5, 450}},                       // one pixel too wide for the right: below
      {screen, QRect(600, 900, 625, 100), {400, 300}, {880, 724}}, // neither: the right edge, kept on screen
      {QRect(0, 0, 1000, 600), QRect(5, 10, 625, 440), {400, 700}, {600, 0}},  // taller than the screen
      {QRect(1280, 0, 1280, 1024), QRect(1285, 10, 625, 440), {400, 200}, {1910, 10}},  // second screen
  };
  for (const Case& c : cases) EXPECT_EQ(placeBeside(c.owner, c.dialog, c.screen), c.at) << c.dialog.width();
}

}  // namespace
}  // namespace zuv::test
