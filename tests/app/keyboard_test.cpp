// SPDX-License-Identifier: MIT
// Arrow keys on the canvas: a held key keeps scrolling through the auto-repeat releases
// that come without the auto-repeat flag, and a real release stops it.
#include <QKeyEvent>
#include <QTest>

#include "app/canvas_widget.h"
#include "app/key_repeat_filter.h"
#include "gui_test_support.h"
#include "session/editor.h"
#include "shell/command_ids.h"
#include "shell/main_window.h"

namespace zuv::test {
namespace {

class KeyboardTest : public WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    window->host().stopTimer();  // ticks are given by hand
  }
  void key(QEvent::Type type, Qt::Key k, quint64 timestamp, bool autoRepeat = false) {
    QKeyEvent event(type, k, Qt::NoModifier, QString(), autoRepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(window->canvas(), &event);
  }
  // Lets a held-back release run out.
  void settle() {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->canvas()->holdingKeyRelease(); }));
  }
  ViewState& view() { return window->editor().view; }
};

TEST_F(KeyboardTest, UnflaggedRepeatReleaseKeepsTheScrollAndARealReleaseStopsIt) {
  struct Case {
    const char* what;
    quint64 pressAgainAt;  // 0: no press follows the release at 1000
    Qt::Key pressed;
    int velocityX;
  } cases[] = {
      {"press at the release's instant: a repeat", 1000, Qt::Key_Right, 4},
      {"press 1 ms later: still the same repeat", 1001, Qt::Key_Right, 4},
      {"no press follows: released", 0, Qt::Key_Right, 0},
      {"pressed again later: released, then a fresh start", 1040, Qt::Key_Right, 2},
      {"another key at the same instant: released, then that key", 1000, Qt::Key_Left, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    view().scrollVelocityX = view().scrollVelocityY = 0;
    key(QEvent::KeyPress, Qt::Key_Right, 900);
    onTimer(window->editor());  // 2 becomes 3
    onTimer(window->editor());  // 3 becomes 4
    key(QEvent::KeyRelease, Qt::Key_Right, 1000);
    EXPECT_EQ(view().scrollVelocityX, 4);  // held back for a moment
    if (c.pressAgainAt) key(QEvent::KeyPress, c.pressed, c.pressAgainAt, true);
    settle();
    EXPECT_EQ(view().scrollVelocityX, c.velocityX);
  }
}

TEST_F(KeyboardTest, FlaggedRepeatReleasesAreIgnoredAndTheLastReleaseStops) {
  key(QEvent::KeyPress, Qt::Key_Down, 100);
  for (quint64 t = 200; t < 840; t += 40) {  // 16 ticks reach the top speed
    key(QEvent::KeyRelease, Qt::Key_Down, t, true);
    key(QEvent::KeyPress, Qt::Key_Down, t, true);
    onTimer(window->editor());
  }
  EXPECT_EQ(view().scrollVelocityY, 200);
  key(QEvent::KeyRelease, Qt::Key_Down, 900);
  settle();
  EXPECT_EQ(view().scrollVelocityY, 0);
}

TEST_F(KeyboardTest, ATapScrollsAndEscapeGivesUpAPlacement) {
  key(QEvent::KeyPress, Qt::Key_Right, 100);
  key(QEvent::KeyRelease, Qt::Key_Right, 150);
  settle();
  EXPECT_EQ(view().viewLeft, 4 + 3);

  Editor& e = window->editor();
  const std::vector<uint8_t> before(e.db.data(), e.db.data() + e.db.databaseSize());
  window->command(IDM_NODE);
  QTest::mouseMove(window->canvas(), QPoint(200, 150));
  ASSERT_EQ(e.edit.editMode, EM_NEW_FOLLOWING);
  key(QEvent::KeyPress, Qt::Key_Escape, 200);
  EXPECT_EQ(e.edit.editMode, EM_IDLE);
  EXPECT_EQ(std::vector<uint8_t>(e.db.data(), e.db.data() + e.db.databaseSize()), before);
}

}  // namespace
}  // namespace zuv::test
