// SPDX-License-Identifier: MIT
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
#include "session/repaint.h"
#include "shell/command_ids.h"
#include "shell/element_find_dialog.h"
#include "shell/main_window.h"
#include "shell/text_find_dialog.h"

namespace zuv::test {
namespace {

// Element 2 of the worked example, the node "show", has its centre at world (500, 196).
const QPoint kShowCentre(500 - 4, 196 - 4);

class FindTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    // On a real display the canvas paints once its window is on the screen; the window is
    // placed and sized once the platform has reported the frame, and a resize would repaint.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    ASSERT_TRUE(waitUntilPlaced(*window));
    files.push_back(QStringLiteral(ZUV_SOURCE_DIR "/examples/worked-example.zuv"));
    window->command(IDM_OPEN);
    settle();
    normal = pixel(kShowCentre);
  }
  // The messages posted so far and the paints asked for have run.
  void settle() {
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->canvas()->paintPending(); }));
  }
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
    requestFullRepaint(window->editor(), true);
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
  window->command(IDM_TEXT_FIND);
  std::vector<ModelDialog*> open = openTextFinds();
  ASSERT_EQ(open.size(), 1u);
  ModelDialog* dialog = open[0];
  const QRect available = window->screen()->availableGeometry();
  // The frame's size is known once the window manager has framed it.
  EXPECT_TRUE(QTest::qWaitFor([&] {
    return dialog->frameGeometry().topLeft() ==
           placeBeside(window->frameGeometry(), dialog->frameGeometry().size(), available);
  }));
  if (window->frameGeometry().right() + dialog->frameGeometry().width() < available.right()) {
    EXPECT_FALSE(dialog->frameGeometry().intersects(window->frameGeometry()));
  }
  // The command again, while it is open: no second dialog.
  window->command(IDM_TEXT_FIND);
  EXPECT_EQ(openTextFinds().size(), 1u);
  dialog->reject();
  EXPECT_TRUE(openTextFinds().empty());
  EXPECT_FALSE(window->editor().textFindOpen);
}

std::string differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  std::string out;
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) out += " " + std::to_string(i) + ":" + std::to_string(a[i]) + "/" + std::to_string(b[i]);
  return out;
}

// The main window goes on while "Text find" is open, each operation a step of its own: Undo
// and Redo there give back every state byte for byte, and each operation marks the diagram
// changed.
TEST_F(FindTest, UndoAndRedoWithTextFindOpenAreOneStepPerOperation) {
  window->host().dialogStandIn = nullptr;  // the real dialog
  Editor& e = window->editor();
  CanvasWidget* canvas = window->canvas();
  window->command(IDM_TEXT_FIND);
  ASSERT_EQ(openTextFinds().size(), 1u);
  ModelDialog* dialog = openTextFinds()[0];
  QTest::keyClicks(dialog->widgetFor(TextFindDialog::kText), "show");
  QTest::keyClick(dialog->widgetFor(TextFindDialog::kText), Qt::Key_Return);
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_TRUE(messages.empty()) << messages[0];  // found, no "Search complete"
  QApplication::processEvents();
  e.diagramChanged = false;
  const size_t stepsBefore = e.history.undoCount();

  auto drag = [&](QPoint from, QPoint to) {
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    for (QPoint p : {from + QPoint(1, 0), to}) {
      QMouseEvent move(QEvent::MouseMove, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QApplication::sendEvent(canvas, &move);
      QApplication::processEvents();
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    QApplication::processEvents();
  };
  std::vector<std::vector<uint8_t>> states{e.db.block()};
  const QPoint places[] = {kShowCentre, {420, 250}, {350, 300}, {300, 200}};
  for (size_t i = 1; i < std::size(places); ++i) {
    drag(places[i - 1], places[i]);
    EXPECT_TRUE(e.diagramChanged) << "drag " << i;
    e.diagramChanged = false;
    EXPECT_EQ(e.history.undoCount(), stepsBefore + i);
    states.push_back(e.db.block());
    EXPECT_NE(states[i], states[i - 1]) << "drag " << i;
  }
  ASSERT_TRUE(dialog->isVisible());

  // The user comes back to the main window for its shortcuts.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  auto key = [&](Qt::Key k) {
    QTest::keyClick(canvas, k, Qt::ControlModifier);
    QApplication::processEvents();
  };
  for (size_t i = states.size() - 1; i > 0; --i) {
    key(Qt::Key_Z);
    EXPECT_TRUE(e.db.block() == states[i - 1]) << "undo to state " << i - 1 << differences(e.db.block(), states[i - 1]);
  }
  for (size_t i = 1; i < states.size(); ++i) {
    key(Qt::Key_Y);
    EXPECT_TRUE(e.db.block() == states[i]) << "redo to state " << i;
  }
  dialog->reject();
  EXPECT_TRUE(openTextFinds().empty());
  EXPECT_EQ(e.history.undoCount(), stepsBefore + std::size(places) - 1);  // closing it takes no step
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
