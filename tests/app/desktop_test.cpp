// SPDX-License-Identifier: MIT
// The desktop conventions of the window: the wheel on the canvas, the standard shortcuts
// beside the keys of the view, "Recent diagrams", dropping a diagram file on the window,
// and (run with QT_SCALE_FACTOR=2) the picture at device resolution.
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>
#include <filesystem>
#include <fstream>

#include "app/canvas_widget.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "shell/command_ids.h"
#include "view/view_transform.h"
#include "view/view_wheel.h"

namespace zuv::test {
namespace {

class DesktopTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    dir = std::filesystem::temp_directory_path() / ("zuv-desktop-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override {
    WindowFixture::TearDown();
    std::filesystem::remove_all(dir);
  }
  // A wheel turn over a canvas point, as the canvas passes it on to the window (Qt passes
  // on only the events that come from the window system).
  void wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* canvas = window->canvas();
    QWheelEvent event(QPointF(canvas->mapTo(window.get(), at)), canvas->mapToGlobal(QPointF(at)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &event);
  }
  // A copy of the bundled example diagram.
  QString exampleCopy(const std::string& name) {
    const std::filesystem::path path = dir / name;
    std::filesystem::copy_file(std::filesystem::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", path);
    return QString::fromStdString(path.string());
  }
  // Answers the next "Project management" prompt with a project number.
  void answerProjectPrompt() {
    dialogs.push_back([](DialogModel& d) {
      d.setText(204, "8");
      return d.ok() == DialogOutcome::Close;
    });
  }
  bool drop(const QString& path) {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    const QPoint at(100, 100);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    if (enter.isAccepted()) {
      QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(window.get(), &dropped);
      QApplication::processEvents();
    }
    delete data;
    return enter.isAccepted();
  }
  std::filesystem::path dir;
};

TEST_F(DesktopTest, WheelScrollsAndCtrlWheelZoomsAboutThePointer) {
  Editor& e = window->editor();
  const int top = e.view.viewTop;
  wheel({50, 60}, -120);
  EXPECT_EQ(e.view.viewTop, top + kWheelLinePixels * QApplication::wheelScrollLines());
  const Point under = clientToWorld(e, 200, 150);
  wheel({200, 150}, 120, Qt::ControlModifier);
  EXPECT_EQ(e.db.zoomLevel(), -1);
  EXPECT_EQ(clientToWorld(e, 200, 150), under);
  EXPECT_EQ(e.view.viewRight - e.view.viewLeft, window->canvas()->width());
}

TEST_F(DesktopTest, ShortcutsSendTheirCommandsAndTheViewKeepsItsKeys) {
  Editor& e = window->editor();
  QWidget* canvas = window->canvas();
  QApplication::setActiveWindow(window.get());
  canvas->setFocus();
  QTest::keyClick(canvas, Qt::Key_Minus, Qt::ControlModifier);
  EXPECT_EQ(e.db.zoomLevel(), 1);
  QTest::keyClick(canvas, Qt::Key_Equal, Qt::ControlModifier);
  EXPECT_EQ(e.db.zoomLevel(), 0);
  QTest::keyClick(canvas, Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(e.db.zoomLevel(), -1);
  QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
  EXPECT_EQ(e.db.zoomLevel(), 0);
  e.db.setProjectNumber(3);
  const QString path = QString::fromStdString((dir / "keys.zuv").string());
  files.push_back(path);
  QTest::keyClick(canvas, Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(std::filesystem::exists(path.toStdString()));
  // Ctrl+Right still steps a page.
  const int left = e.view.viewLeft;
  QTest::keyPress(canvas, Qt::Key_Right, Qt::ControlModifier);
  QTest::keyRelease(canvas, Qt::Key_Right, Qt::ControlModifier);
  EXPECT_EQ(e.view.viewLeft, left + e.view.pageStepX);
}

TEST_F(DesktopTest, RecentDiagramsListSavedAndOpenedFilesAndDropTheMissing) {
  const QString a = QString::fromStdString((dir / "a.zuv").string()), b = exampleCopy("b.zuv");
  answerProjectPrompt();
  files.push_back(a);
  window->command(IDM_SAVE_AS);
  files.push_back(b);
  window->command(IDM_OPEN);
  ASSERT_EQ(window->recentDiagrams().paths().size(), 2u);
  EXPECT_EQ(window->recentDiagrams().paths()[0], b.toStdString());
  QMenu* menu = window->recentMenu();
  ASSERT_EQ(menu->actions().size(), 2);
  EXPECT_EQ(menu->actions()[1]->text(), "&2 " + a);
  EXPECT_TRUE(menu->isEnabled());

  // Chosen, it goes through Open's questions: here the changed diagram is saved first.
  changeTheDiagram();
  answers.push_back(MessageResult::Yes);
  menu->actions()[1]->trigger();
  EXPECT_EQ(messages.back(), "The current diagram has changed. Do you want to save it?");
  EXPECT_EQ(window->editor().currentFileName, a.toStdString());
  EXPECT_EQ(window->recentDiagrams().paths()[0], a.toStdString());

  std::filesystem::remove(b.toStdString());
  window->openRecent(b);
  EXPECT_EQ(messages.back(), "The diagram " + b.toStdString() +
                                 " is no longer there. It has been removed from \"Recent diagrams\".");
  EXPECT_EQ(window->recentDiagrams().paths(), std::vector<std::string>{a.toStdString()});
  EXPECT_EQ(window->editor().currentFileName, a.toStdString());  // nothing else happened
}

TEST_F(DesktopTest, ADroppedDiagramOpensThroughOpensQuestions) {
  const QString path = exampleCopy("dropped.zuv");
  // The unnamed diagram has changed: the save question, Save as (its dialog is not answered
  // with the dropped file), then the dropped file.
  changeTheDiagram();
  answers.push_back(MessageResult::Yes);
  answerProjectPrompt();
  const QString other = QString::fromStdString((dir / "unsaved.zuv").string());
  files.push_back(other);
  EXPECT_TRUE(drop(path));
  EXPECT_TRUE(std::filesystem::exists(other.toStdString()));
  EXPECT_EQ(window->editor().currentFileName, path.toStdString());
  EXPECT_TRUE(window->editor().fileOpen);

  const std::string text = (dir / "notes.txt").string();
  std::ofstream(text) << "not a diagram";
  EXPECT_FALSE(drop(QString::fromStdString(text)));
  EXPECT_FALSE(drop(QString::fromStdString((dir / "missing.zuv").string())));
  EXPECT_EQ(window->editor().currentFileName, path.toStdString());
}

// Run by the app.high_dpi test with QT_SCALE_FACTOR=2; skipped at a ratio of 1.
TEST_F(DesktopTest, HighDpiPictureHasDevicePixelsAndTheViewStaysLogical) {
  CanvasWidget* canvas = window->canvas();
  if (canvas->devicePixelRatioF() < 2) GTEST_SKIP() << "needs a device pixel ratio of 2";
  Editor& e = window->editor();
  canvas->invalidate(true);
  canvas->paintNow();
  EXPECT_EQ(canvas->picture().size(), canvas->size() * 2);
  EXPECT_EQ(e.view.clientWidth, canvas->width());
  EXPECT_EQ(clientToWorld(e, 100, 100), (Point{104, 104}));
  // The world's y axis (x = 0), scrolled to logical column 10, is drawn two device
  // pixels wide there.
  e.view.viewLeft = -10;
  e.view.viewRight = e.view.viewLeft + e.view.clientWidth;
  canvas->invalidate(true);
  drawInFullOnNextPaint(e);
  canvas->paintNow();
  // Logical column 10 is device columns 20 and 21.
  EXPECT_EQ(canvas->picture().pixel(20, 300), 0xFFC0C0C0);
  EXPECT_EQ(canvas->picture().pixel(22, 300), 0xFFFFFFFF);
}

}  // namespace
}  // namespace zuv::test
