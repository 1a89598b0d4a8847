// SPDX-License-Identifier: MIT
// The window shows what a full repaint draws once an operation ends: `zuv replay
// --check-repaint` compares the picture after each such event with a full repaint of the
// same diagram and view on a cleared picture (tests/fixtures/window/every_operation.replay:
// wires placed to and across nodes, a find flash of an in-line node, highlight toggles,
// refusals, drags, Duplicate, Move, Delete, a settings dialog's OK, undo and redo).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/zuv_runner.h"
#include "files/zuv_format.h"
#include "support/diagram_builder.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/window";

TEST(WindowPicture, EveryOperationLeavesTheWindowAsAFullRepaintDrawsIt) {
  const fs::path work = fs::path(ZUV_BINARY_DIR) / "tests/window-picture";
  fs::create_directories(work);
  // The external editor round trip reads temp.txt back from the working directory.
  std::ofstream(work / "temp.txt");
  const RunResult replay = runZuv("replay --check-repaint - '" + (kFixtures / "every_operation.replay").string() + "'", work);
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.out.find("failed"), std::string::npos) << replay.out;
}

// A node owning 120 data elements, more than the erase and draw lists hold, dragged and
// released: what the drag steps could not erase is gone once the button is up.
TEST(WindowPicture, ADragOfMoreChildrenThanTheListsHoldLeavesNoResidue) {
  const fs::path work = fs::path(ZUV_BINARY_DIR) / "tests/window-picture";
  fs::create_directories(work);
  DiagramDatabase db;
  DiagramBuilder b(db);
  b.skipTo(10);
  const Record owner = b.node(284, 84, 1, Layout::Concentric, "owner");
  for (int i = 0; i < 120; ++i) {
    Record d = b.data(owner, DK_SIMPLE, "b" + std::to_string(i));
    d.setX(20 + (i % 12) * 48);
    d.setY(160 + (i / 12) * 22);
    d.setCenterX(d.x() + 13);
    d.setCenterY(d.y() + 7);
  }
  db.setProjectNumber(1);
  prepareForSave(db, 4, 4);
  std::ofstream(work / "owner.zuv", std::ios::binary).write(reinterpret_cast<const char*>(db.data()), db.databaseSize());
  std::ofstream(work / "drag.replay") << "press 300 100\ndrag 310 110\ndrag 330 130\ndrag 360 150\nrelease 360 150\n";
  const RunResult replay = runZuv("replay --check-repaint owner.zuv drag.replay", work);
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
}

}  // namespace
}  // namespace zuv::test
