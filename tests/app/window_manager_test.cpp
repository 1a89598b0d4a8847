// SPDX-License-Identifier: MIT
// The main window under a real window manager: the frame, title bar included, is 625 x 440
// at (5, 10), and the status bar below the client area adds its height. Run by under_window_manager.sh on Xvfb with
// openbox; skipped elsewhere.
#include <QStatusBar>
#include <QTest>
#include <QWindow>

#include "gui_test_support.h"
#include "shell/main_window.h"

namespace zuv::test {
namespace {

TEST(WindowManagerTest, FrameIsPlacedAndSizedOnceTheManagerReportsIt) {
  guiApplication();
  if (qEnvironmentVariableIsEmpty("ZUV_WINDOW_MANAGER") || QGuiApplication::platformName() != "xcb")
    GTEST_SKIP() << "needs an X display with a window manager (under_window_manager.sh)";
  EditorWindow window;
  window.show();
  const QRect wanted(kWindowX, kWindowY, kWindowWidth, kWindowHeight + window.statusBar()->sizeHint().height());
  // Placed, with a real frame around the client, once the window manager has reported it.
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return window.frameGeometry() == wanted && window.windowHandle()->frameMargins().top() > 0; }, 8000));
  const QMargins frame = window.windowHandle()->frameMargins();
  EXPECT_GT(frame.top(), 0);
  EXPECT_EQ(window.geometry(), wanted.marginsRemoved(frame));
}

}  // namespace
}  // namespace zuv::test
