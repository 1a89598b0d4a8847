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
#include <vector>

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

// The end of a drag repaints only where its passes erased or drew: cases where that region
// would be too small if it missed anything. A node with a label far longer than its rings
// and "public" tag dragged under others' labels, one dragged from the left edge to the right,
// one dragged across a fan of 30 wires that cross its path, a wire's end dragged across them,
// and a master with a clone whose markers follow its ring-1 wires.
TEST(WindowPicture, DragsEndedByARegionRepaintLeaveNoResidue) {
  const fs::path work = fs::path(ZUV_BINARY_DIR) / "tests/window-picture";
  fs::create_directories(work);
  DiagramDatabase db;
  DiagramBuilder b(db);
  b.skipTo(10);
  const Record longLabel = b.node(40, 40, 1, Layout::Concentric, "a_label_that_sticks_out_far_beyond_its_rings");
  longLabel.setKindFlags(0x04);
  longLabel.setFunctionKind(1);
  b.node(40, 80, 2, Layout::Concentric, "under_it_another_long_label");  // 11
  const Record far = b.node(10, 300, 3, Layout::GrowUp, "far");          // 12
  std::vector<Record> left, right;
  for (int i = 0; i < 30; ++i) {
    left.push_back(b.node(150, 120 + 8 * i, 1, Layout::Concentric));
    right.push_back(b.node(500, 120 + 8 * i, 1, Layout::Concentric));
  }
  for (int i = 0; i < 30; ++i)
    b.wire(ET_SIGNAL_WIRE, left[size_t(i)], 1, 182, 136 + 8 * i, right[size_t(29 - i)], 1, 500, 136 + 8 * (29 - i));
  const Record master = b.node(300, 40, 2, Layout::Concentric, "master");
  const Record target = b.node(420, 40, 1, Layout::Concentric, "target");
  b.wire(ET_SYNC_WIRE, master, 1, 332, 56, target, 1, 420, 56);
  b.clone(master, 300, 380, "clone");
  db.setProjectNumber(1);
  prepareForSave(db, 4, 4);
  std::ofstream(work / "region.zuv", std::ios::binary)
      .write(reinterpret_cast<const char*>(db.data()), db.databaseSize());
  std::ofstream(work / "region.replay") << "# the long label under the other one and back\n"
                                           "press 56 56\ndrag 60 70\ndrag 60 96\nrelease 60 96\n"
                                           "press 60 96\ndrag 56 56\nrelease 56 56\n"
                                           "# from the left edge to the right\n"
                                           "press 26 316\ndrag 100 300\ndrag 400 300\ndrag 590 300\nrelease 590 300\n"
                                           "# across the fan of wires, in two steps and one\n"
                                           "press 316 56\ndrag 320 150\ndrag 330 250\nrelease 330 250\n"
                                           "press 330 250\ndrag 316 56\nrelease 316 56\n"
                                           "# the wire's end on ring 1 of the master across the fan\n"
                                           "press 376 56\nrelease 376 56\npress 420 56\ndrag 440 150\n"
                                           "drag 520 250\nrelease 520 250\n";
  const RunResult replay = runZuv("replay --check-repaint region.zuv region.replay -o region.result.zuv", work);
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.out.find("failed"), std::string::npos) << replay.out;
}

}  // namespace
}  // namespace zuv::test
