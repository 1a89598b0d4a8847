// SPDX-License-Identifier: MIT
// Undo and redo as a user meets them: tests/fixtures/undo/every_operation.replay performs
// each kind of change to the worked example, undoes them all (the diagram is the start's,
// byte for byte) and redoes them all (the diagram after the last one), then saves, undoes
// and saves again. The printed output, with the Edit menu's items and diagramChanged after
// each step, must equal the script's .out, and the file on disk must hold the restored
// diagram.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cli/zuv_runner.h"
#include "database/diagram_database.h"
#include "files/zuv_format.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/undo";
const fs::path kWork = fs::path(ZUV_BINARY_DIR) / "tests/undo-replay";

void writeBlock(const DiagramDatabase& db, const fs::path& path) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(db.data()), db.databaseSize());
}

TEST(UndoReplay, EveryOperationUndoneAndRedoneByteForByte) {
  fs::remove_all(kWork);
  fs::create_directories(kWork);
  const std::string example = readText(fs::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv");
  DiagramDatabase db;
  db.replaceBlock(std::vector<uint8_t>(example.begin(), example.end()));
  writeBlock(db, kWork / "start.zuv");
  // The template import's source: the same diagram with other settings.
  db.setSourceExtension("H");
  prepareForSave(db, 4, 4);
  writeBlock(db, kWork / "settings.zuv");

  const fs::path script = kFixtures / "every_operation.replay";
  // Each step, undo and redo also leaves the window as a full repaint draws it.
  const RunResult replay =
      runZuv("replay --trust --check-repaint start.zuv '" + script.string() + "' -o result.zuv", kWork);
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.out, readText(kFixtures / "every_operation.out"));
  // The last Save wrote the diagram as it stands after the last Undo, which -o writes too.
  const std::string saved = readText(kWork / "start.zuv"), result = readText(kWork / "result.zuv");
  EXPECT_GT(saved.size(), example.size());
  EXPECT_TRUE(saved == result) << saved.size() << " bytes saved, " << result.size() << " written by -o";
}

// Each kind of operation on the diagram as opened marks it changed, and undoing it leaves it
// unchanged again (tests/fixtures/undo/each_operation_changes.replay).
TEST(UndoReplay, EachOperationMarksTheDiagramChangedAndItsUndoClearsIt) {
  const fs::path work = kWork.string() + "-each";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", work / "start.zuv");
  const fs::path script = kFixtures / "each_operation_changes.replay";
  const RunResult replay = runZuv("replay start.zuv '" + script.string() + "'", work);
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.out, readText(kFixtures / "each_operation_changes.out"));
}

// tests/fixtures/undo/escape.replay: Escape in each kind of operation under way, the block
// compared with the one before it began.
TEST(UndoReplay, EscapeLeavesTheDiagramAsBeforeTheOperation) {
  // A folder of its own: the tests of this file run side by side.
  const fs::path work = kWork.string() + "-escape";
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", work / "escape.zuv");
  const fs::path script = kFixtures / "escape.replay";
  const RunResult replay = runZuv("replay escape.zuv '" + script.string() + "'", work);
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.out, readText(kFixtures / "escape.out"));
}

}  // namespace
}  // namespace zuv::test
