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
  // The double-click's text file is named beside the diagram: @WORK@ is its folder.
  std::string expected = readText(kFixtures / "every_operation.out");
  for (size_t at; (at = expected.find("@WORK@")) != std::string::npos;) expected.replace(at, 6, kWork.string());
  EXPECT_EQ(replay.out, expected);
  // The last Save wrote the diagram as it stands after the last Undo, which -o writes too.
  const std::string saved = readText(kWork / "start.zuv"), result = readText(kWork / "result.zuv");
  EXPECT_GT(saved.size(), example.size());
  EXPECT_TRUE(saved == result) << saved.size() << " bytes saved, " << result.size() << " written by -o";
}

// Replays tests/fixtures/undo/NAME.replay on the worked example, in a folder of its own (the
// tests of this file run side by side); the output must equal NAME.out. With `lintResult`
// the diagram as the script leaves it is written and must break no rule.
void expectReplayOnWorkedExample(const std::string& name, bool lintResult = false) {
  const fs::path work = kWork.string() + "-" + name;
  fs::remove_all(work);
  fs::create_directories(work);
  fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "examples/worked-example.zuv", work / "start.zuv");
  const fs::path script = kFixtures / (name + ".replay");
  const std::string output = lintResult ? " --check-repaint -o result.zuv" : "";
  const RunResult replay = runZuv("replay start.zuv '" + script.string() + "'" + output, work);
  EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
  EXPECT_EQ(replay.out, readText(kFixtures / (name + ".out")));
  if (!lintResult) return;
  const RunResult lint = runZuv("lint result.zuv", work);
  EXPECT_EQ(lint.exitCode, 0) << lint.out << lint.err;
}

// Each kind of operation on the diagram as opened marks it changed, and undoing it leaves it
// unchanged again.
TEST(UndoReplay, EachOperationMarksTheDiagramChangedAndItsUndoClearsIt) {
  expectReplayOnWorkedExample("each_operation_changes");
}

// Escape in each kind of operation under way, the block compared with the one before it began.
TEST(UndoReplay, EscapeLeavesTheDiagramAsBeforeTheOperation) { expectReplayOnWorkedExample("escape"); }

// A command that saves and then changes the diagram leaves that change unsaved.
TEST(UndoReplay, SavedMarkIsTheStateTheSaveWrote) { expectReplayOnWorkedExample("saved_mark"); }

// A find that ends during a placement or a pending "Move" leaves the operation to finish.
TEST(UndoReplay, FindEndingDuringAnOperationLeavesItGoingOn) {
  expectReplayOnWorkedExample("find_during_operation", true);
}

}  // namespace
}  // namespace zuv::test
