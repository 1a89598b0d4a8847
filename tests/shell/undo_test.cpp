// SPDX-License-Identifier: MIT
// Where the history takes its steps, driven by replayed events: what the paint derives and
// what scrolling shows make no step, Undo during a placement gives it up, opening starts a
// fresh history, and running out of memory is said and loses nothing.
#include <gtest/gtest.h>

#include <sstream>

#include "session/editor.h"
#include "shell/replay_driver.h"
#include "shell/undo_commands.h"
#include "support/diagram_builder.h"
#include "support/recording_surface.h"
#include "shell/main_window.h"

namespace zuv::test {
namespace {

// Replays short event scripts against a small diagram of two wired nodes and checks which of them
// leave an undo step. The constructor builds the diagram, restarts the history and lets one tick
// paint it, so each test begins with nothing to undo. Tests then feed text through run and read
// the results from the shared editor, its database and the transcript in out. The stream is
// declared before the driver because the driver is constructed with it.
class UndoSteps : public ::testing::Test {
 protected:
  UndoSteps() : driver(out) {
    // Painting goes through the real onPaint, so whatever it derives is written to the records
    // just as in a window.
    driver.host().painter = [this](bool) {
      surface.clear();
      onPaint(editor(), surface);
    };
    driver.start("-");
    // Two nodes and a wire between them whose curve the first paint derives.
    DiagramBuilder build(editor().db);
    a = build.node(100, 100), b = build.node(300, 100);
    build.wire(ET_SYNC_WIRE, a, 1, 132, 116, b, 1, 300, 116);
    // The builder writes straight into the database, so the history must restart here to take the
    // two nodes and the wire as its starting point. The tick comes after it on purpose: the curve
    // derived by that paint must not count as a step.
    editor().history.restart(editor().db);
    run("tick\n");
  }
  Editor& editor() { return driver.editor(); }
  bool run(std::string_view script) { return driver.run(parseReplayScript(script)); }

  std::ostringstream out;
  ReplayDriver driver;
  RecordingSurface surface;
  Record a, b;
};

TEST_F(UndoSteps, PaintsScrollingZoomAndHighlightsMakeNoStep) {
  const UndoHistory& h = editor().history;
  ASSERT_TRUE(run("key Right\ntick\ntick\nkeyup Right\ncommand 115\ncommand 114\npress 116 116 shift\n"
                  "release 116 116 shift\npress 600 400\nrelease 600 400\n"));
  EXPECT_EQ(h.undoCount(), 0u) << out.str();
  EXPECT_EQ(undoItemText(editor()), "Undo");
  // The press lands on the centre of b, and the two drag events up to the release make one step
  // together.
  ASSERT_TRUE(run("press 316 116\ndrag 320 120\ndrag 330 140\nrelease 330 140\n"));
  EXPECT_EQ(h.undoCount(), 1u);
  EXPECT_EQ(undoItemText(editor()), "Undo Drag");
}

TEST_F(UndoSteps, UndoDuringAPlacementGivesItUpAndKeepsTheStepsBefore) {
  ASSERT_TRUE(run("press 316 116\ndrag 320 120\ndrag 330 140\nrelease 330 140\n"));
  const std::vector<uint8_t> dragged = editor().db.block();
  ASSERT_TRUE(run("command 102\nmove 400 300\n"));
  EXPECT_EQ(undoItemText(editor()), "Undo Node");
  EXPECT_FALSE(redoAvailable(editor()));
  ASSERT_TRUE(run("undo\n"));
  EXPECT_EQ(editor().edit.editMode, EM_IDLE);
  EXPECT_FALSE(editor().edit.pendingElement);
  EXPECT_EQ(editor().db.block(), dragged);
  EXPECT_EQ(undoItemText(editor()), "Undo Drag");
  // With the placement given up, this click places nothing, so the undo reaches the drag and takes
  // b from 330 back to 316. Had a node been placed, the undo would have removed that and left b at
  // 330.
  ASSERT_TRUE(run("move 450 300\npress 450 300\nrelease 450 300\nundo\n"));
  EXPECT_EQ(b.centerX(), 316) << "the drag was undone";
}

TEST_F(UndoSteps, OpeningADiagramStartsAFreshHistory) {
  ASSERT_TRUE(run("press 316 116\ndrag 320 120\ndrag 330 140\nrelease 330 140\n"));
  ASSERT_TRUE(undoAvailable(editor()));
  const std::string path = ::testing::TempDir() + "undo-open.zuv";
  ASSERT_TRUE(driver.writeDiagram(path));
  // The answer and the path are queued ahead of command 107, which uses them while it runs.
  ASSERT_TRUE(run("answer no\nfile " + path + "\ncommand 107\n"));
  EXPECT_FALSE(undoAvailable(editor()));
  EXPECT_FALSE(redoAvailable(editor()));
  EXPECT_TRUE(editor().history.atSavedState());
}

TEST_F(UndoSteps, RunningOutOfMemoryIsSaidAndTheDiagramKeepsTheChange) {
  UndoHistory& h = editor().history;
  h.setAllocationLimit(h.copyBytes() + 64);
  ASSERT_TRUE(run("press 316 116\ndrag 320 120\ndrag 330 140\nrelease 330 140\n"));
  EXPECT_NE(out.str().find(std::string(kHistoryDroppedMessage)), std::string::npos) << out.str();
  EXPECT_EQ(b.centerX(), 330);
  EXPECT_FALSE(undoAvailable(editor()));
  h.setAllocationLimit(std::nullopt);
  // With the limit lifted, a drag from 330 to 340 is recorded again. Its undo stops at 330, not
  // 316, because the dropped step is gone for good.
  ASSERT_TRUE(run("press 330 140\ndrag 335 145\ndrag 340 150\nrelease 340 150\nundo\n"));
  EXPECT_EQ(b.centerX(), 330) << "the history went on from the diagram as it stood";
}

}  // namespace
}  // namespace zuv::test
