// SPDX-License-Identifier: MIT
// The status bar of the main window: what a press will do in each mode, the element under
// the pointer and the last command's result; the snapping feedback on the canvas while a
// wire end follows the pointer; the file name and read-out beside the menu titles.
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/canvas_widget.h"
#include "app/frame_strip.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "support/diagram_builder.h"

namespace zuv::test {
namespace {

class StatusBarTest : public WindowFixture {
 protected:
  CanvasWidget* canvas() { return window->canvas(); }
  void moveTo(QPoint p, Qt::MouseButtons held = Qt::NoButton, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), canvas()->mapToGlobal(QPointF(p)), Qt::NoButton, held, keys);
    QApplication::sendEvent(canvas(), &move);
    QApplication::processEvents();
  }
  void click(QPoint p, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    QTest::mousePress(canvas(), Qt::LeftButton, keys, p);
    QApplication::processEvents();
    QTest::mouseRelease(canvas(), Qt::LeftButton, keys, p);
    QApplication::processEvents();
  }
  // Places a node with the mouse where p is (client pixels; the view starts at world 4, 4).
  void placeNode(QPoint p) {
    window->command(IDM_NODE);
    moveTo(p);
    QTest::mousePress(canvas(), Qt::LeftButton, {}, p);
    moveTo(p, Qt::LeftButton);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
  }
};

TEST_F(StatusBarTest, SaysWhatAPressWillDoInEachMode) {
  EXPECT_TRUE(window->statusBar()->isVisible());
  EXPECT_EQ(window->statusText(), "");
  window->command(IDM_NODE);
  EXPECT_EQ(window->statusText(), "Placing a Node: press on its owner and drag, or click on empty space");
  moveTo({200, 150});
  QTest::mousePress(canvas(), Qt::LeftButton, {}, {200, 150});
  moveTo({210, 160}, Qt::LeftButton);
  EXPECT_EQ(window->statusText(), "Dragging");
  QTest::mouseRelease(canvas(), Qt::LeftButton, {}, {210, 160});
  QApplication::processEvents();
  EXPECT_EQ(window->statusText(), "");
  // Over the node just placed: its kind, number and label.
  moveTo({210, 160});
  EXPECT_EQ(window->elementUnderPointerStatus(), "Node 10");
  // The pointer leaves the canvas from there (for the menus, the status bar): nothing is under it.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(canvas(), &leave);
  EXPECT_EQ(window->elementUnderPointerStatus(), "");
  moveTo({210, 160});
  EXPECT_EQ(window->elementUnderPointerStatus(), "Node 10");
  moveTo({400, 300});
  EXPECT_EQ(window->elementUnderPointerStatus(), "");

  window->command(IDM_SELECTION_RECTANGLE);
  EXPECT_EQ(window->statusText(), "Selection rectangle: press and drag");
  click({500, 300});
  EXPECT_EQ(window->statusText(), "");

  click({210, 160}, Qt::ShiftModifier);
  window->command(IDM_MOVE_SELECTED);
  EXPECT_EQ(window->statusText(), "Move: click where the group goes");
  moveTo({230, 170});
  click({230, 170});
  EXPECT_EQ(window->statusText(), "");
}

TEST_F(StatusBarTest, ShowsTheResultOfTheLastCommand) {
  window->command(IDM_COPY_TO_CLIPBOARD);
  EXPECT_EQ(window->statusText(), "Copied the window to the clipboard");

  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("zuv-status-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  dialogs.push_back([](DialogModel& d) {
    d.setText(204, "7");
    return d.ok() == DialogOutcome::Close;
  });
  files.push_back(QString::fromStdString((dir / "blink.zuv").string()));
  window->command(IDM_SAVE);
  EXPECT_EQ(window->statusText().toStdString(), "Saved " + (dir / "blink.zuv").string());
  // The file name is shown whole beside the menu titles, after the last of them.
  EXPECT_EQ(window->frameStrip()->fileNameText().toStdString(), (dir / "blink.zuv").string());
  const QList<QAction*> titles = window->menuBar()->actions();
  EXPECT_GT(window->frameStrip()->x(), window->menuBar()->actionGeometry(titles.back()).right());

  // The worked example opened from there, its node 3 ("main") generated: the files go beside
  // the diagram, whatever the current directory, and the status bar says so.
  std::filesystem::copy_file(std::filesystem::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", dir / "plant.zuv");
  files.push_back(QString::fromStdString((dir / "plant.zuv").string()));
  window->command(IDM_OPEN);
  click({256, 160}, Qt::ShiftModifier);
  window->command(IDM_GENERATE_CODE);
  EXPECT_TRUE(std::filesystem::exists(dir / "S0E3.C")) << (messages.empty() ? "" : messages.back());
  EXPECT_EQ(window->statusText().toStdString(), "Generated S0E3.C, 2 functions, in " + dir.string());
  std::filesystem::remove_all(dir);
}

// While a new wire is drawn: the ring it would snap to is drawn over the picture (blue, red
// where the release would be refused), and the cursor is the forbidden one where the
// release would be refused. The release then decides as shown: a wire from A to B is kept,
// a second one from A's ring 1 is refused by the syntax check, one ending on empty space by
// the placement.
TEST_F(StatusBarTest, SnappingFeedbackForAnAcceptedAndARefusedRelease) {
  placeNode({100, 100});
  placeNode({300, 100});
  struct Case {
    const char* name;
    QPoint to;
    bool hasRing, refused;
    const char* message;  // the start of the refusal's message
  };
  const Case cases[] = {
      {"accepted on B's ring", {296, 100}, true, false, nullptr},
      {"a second output from A's ring 1", {296, 100}, true, true, "ZUV syntax error! Any ring of a node"},
      {"on empty space", {300, 300}, false, true, "Both ends of a wire"},
  };
  const SnapFeedback& f = window->editor().view.snapFeedback;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    window->command(IDM_EXEC_FLOW_1WAY);
    moveTo({100, 100});
    QTest::mousePress(canvas(), Qt::LeftButton, {}, {100, 100});
    moveTo({200, 200}, Qt::LeftButton);
    moveTo(c.to, Qt::LeftButton);
    ASSERT_TRUE(f.active);
    EXPECT_EQ(f.hasRing, c.hasRing);
    EXPECT_EQ(f.refused, c.refused);
    EXPECT_EQ(canvas()->cursor().shape(), c.refused ? Qt::ForbiddenCursor : Qt::ArrowCursor);
    if (c.hasRing) {
      // The highlight is on the screen, not in the picture the diagram is drawn on.
      const QImage screen = canvas()->grab().toImage();
      const QPoint onRing(f.ring.left - 1, (f.ring.top + f.ring.bottom) / 2);
      const QColor ring = c.refused ? QColor(220, 0, 0) : QColor(0, 110, 230);
      EXPECT_EQ(screen.pixelColor(onRing), ring);
      EXPECT_NE(canvas()->picture().pixelColor(onRing), ring);
    }
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, c.to);
    QApplication::processEvents();
    EXPECT_FALSE(f.active);
    EXPECT_EQ(canvas()->cursor().shape(), Qt::ArrowCursor);
    if (!c.message) {
      EXPECT_TRUE(messages.empty()) << messages.front();
    } else {
      ASSERT_FALSE(messages.empty());
      EXPECT_EQ(messages.back().rfind(c.message, 0), 0u) << messages.back();
    }
  }
}

}  // namespace
}  // namespace zuv::test
