// SPDX-License-Identifier: MIT
// talvex's command line with Qt's own options, and the window's place kept from one run to
// the next in the settings file.
#include <QProcess>
#include <QStatusBar>
#include <QTest>

#include "app/talvex_app.h"
#include "gui_test_support.h"

namespace zuv::test {
namespace {

TEST(TalvexArguments, QtsOwnOptionsAreLeftForTheApplication) {
  struct Case {
    std::vector<const char*> args;
    std::string file, error;
  } cases[] = {
      {{"-style", "Fusion", "a.zuv"}, "a.zuv", ""},
      {{"--style=Fusion", "-reverse", "-platform", "offscreen"}, "", ""},
      {{"-qwindowgeometry", "600x400", "b.zuv", "-nograb"}, "b.zuv", ""},
      {{"-style"}, "", "talvex: option -style needs a value"},
      {{"-bogus", "a.zuv"}, "a.zuv", "talvex: unknown option -bogus"},
      {{"a.zuv", "b.zuv"}, "a.zuv", "talvex: only one diagram file can be opened"},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv{"talvex"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    const TalvexArguments a = parseTalvexArguments(int(argv.size()), argv.data());
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(a.file, c.file);
    EXPECT_EQ(a.error, c.error);
  }
}

TEST(TalvexArguments, StartsWithAStyleOption) {
  QProcess talvex;
  talvex.setProcessChannelMode(QProcess::ForwardedChannels);
  talvex.start(QStringLiteral(ZUV_BINARY_DIR "/app/talvex"), {"-style", "Fusion", "-platform", "offscreen"});
  ASSERT_TRUE(talvex.waitForStarted());
  // A refused command line ends at once (exit 2); the editor runs until it is closed.
  EXPECT_FALSE(talvex.waitForFinished(1500)) << "exit " << talvex.exitCode();
  talvex.terminate();
  talvex.waitForFinished();
}

class WindowPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    guiApplication();
    QSettings().clear();
  }
  // A window as the next start opens it.
  std::unique_ptr<EditorWindow> reopened() {
    auto window = std::make_unique<EditorWindow>();
    window->show();
    return window;
  }
};

TEST_F(WindowPlace, TheFrameTheWindowClosedWithIsRestored) {
  auto window = reopened();
  window->setGeometry(100, 50, 500, 400);
  QApplication::processEvents();
  const QRect closed = window->frameGeometry();
  EXPECT_NE(closed.topLeft(), QPoint(5, 10));
  window->destroyWindow();
  window = reopened();
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == closed; }, 3000));
  EXPECT_FALSE(window->isMaximized());
}

TEST_F(WindowPlace, APlaceOffEveryScreenGivesTheFirstStartsPlace) {
  for (const QRect& remembered : {QRect(5000, 5000, 500, 400), QRect(-900, 40, 500, 400), QRect()}) {
    QSettings().setValue("window/frame", remembered);
    QSettings().setValue("window/maximized", true);
    auto window = reopened();
    // The first start's frame, with the status bar below the client area on top of it.
    const int statusBar = window->statusBar()->sizeHint().height();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == QRect(5, 10, 625, 440 + statusBar); }, 3000));
    EXPECT_FALSE(window->isMaximized());
  }
}

TEST_F(WindowPlace, AMaximisedWindowStartsMaximised) {
  QSettings().setValue("window/frame", QRect(100, 50, 500, 400));
  QSettings().setValue("window/maximized", true);
  auto window = reopened();
  EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

}  // namespace
}  // namespace zuv::test
