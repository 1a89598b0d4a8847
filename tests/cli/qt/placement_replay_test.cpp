// SPDX-License-Identifier: MIT
// Diagrams drawn with the mouse from the start-up diagram by `zuv replay` scripts
// (tests/fixtures/placement/*.replay). The printed output must equal the script's .out, and
// `zuv dump` of the diagram written afterwards must show every line that the script's .dump
// lists: a block titled "element N: type" names lines of that element, "absent element N"
// says the record is free.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/zuv_runner.h"
#include "files/zuv_format.h"
#include "support/diagram_builder.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/placement";
const fs::path kWork = fs::path(ZUV_BINARY_DIR) / "tests/placement-replay";

std::string writeDiagram(DiagramDatabase& db, const std::string& name) {
  db.setProjectNumber(1);
  prepareForSave(db, 4, 4);
  std::ofstream(kWork / name, std::ios::binary).write(reinterpret_cast<const char*>(db.data()), db.databaseSize());
  return name;
}

// A free library-function node "memcpy" (element 10) centred at (100, 100).
std::string libraryDiagram() {
  DiagramDatabase db;
  DiagramBuilder b(db);
  b.skipTo(10);
  b.node(84, 84, 1, Layout::GrowDown, "memcpy").setFunctionKind(3);
  return writeDiagram(db, "library.zuv");
}

// Node A (10) centred at (100, 100) with its ring 2 at (100, 142), and node B (11) at (300, 100).
std::string twoRingsDiagram() {
  DiagramDatabase db;
  DiagramBuilder b(db);
  b.skipTo(10);
  b.node(84, 84, 2, Layout::GrowDown);
  b.node(284, 84, 1, Layout::GrowDown);
  return writeDiagram(db, "two_rings.zuv");
}

// The bundled example: "blink" (3) a grow-down totem pole of 3 rings centred at (270, 120).
std::string blinkerDiagram() {
  fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "examples/blinker.zuv", kWork / "blinker.zuv",
                fs::copy_options::overwrite_existing);
  return "blinker.zuv";
}

// The scripts that start on a diagram of their own; the others start on the start-up diagram.
const std::map<std::string, std::string (*)()> kDiagrams = {{"library", libraryDiagram},
                                                            {"two_way_wire", twoRingsDiagram},
                                                            {"past_the_last_ring", blinkerDiagram},
                                                            {"cycle_back_to_the_caller", blinkerDiagram},
                                                            {"two_way_signal_and_inter_task", blinkerDiagram}};

// The dump's blocks by title line (lines without indentation), each with its indented lines.
std::map<std::string, std::set<std::string>> blocksOf(const std::string& text) {
  std::map<std::string, std::set<std::string>> blocks;
  std::istringstream in(text);
  std::string line, title;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] != ' ') {
      title = line;
      blocks[title];
    } else {
      blocks[title].insert(line);
    }
  }
  return blocks;
}

void expectDumpShows(const std::string& dump, const std::string& expected) {
  const auto actual = blocksOf(dump);
  for (const auto& [title, lines] : blocksOf(expected)) {
    if (title.rfind("absent ", 0) == 0) {
      const std::string prefix = title.substr(7) + ":";
      const bool present = std::any_of(actual.begin(), actual.end(),
                                       [&](const auto& block) { return block.first.rfind(prefix, 0) == 0; });
      EXPECT_FALSE(present) << title;
      continue;
    }
    const auto block = actual.find(title);
    if (block == actual.end()) {
      ADD_FAILURE() << "no block \"" << title << "\" in the dump";
      continue;
    }
    for (const std::string& line : lines) EXPECT_TRUE(block->second.count(line)) << title << "\n" << line;
  }
}

TEST(PlacementReplay, ScriptsDrawTheDiagramAUserWould) {
  fs::create_directories(kWork);
  std::vector<fs::path> scripts;
  for (const auto& entry : fs::directory_iterator(kScripts))
    if (entry.path().extension() == ".replay") scripts.push_back(entry.path());
  std::sort(scripts.begin(), scripts.end());
  ASSERT_FALSE(scripts.empty());
  for (const fs::path& script : scripts) {
    const std::string name = script.stem().string();
    SCOPED_TRACE(name);
    const auto builder = kDiagrams.find(name);
    const std::string diagram = builder == kDiagrams.end() ? "-" : builder->second();
    // Every placement, refusal and release must also leave the window as a full repaint draws it.
    const RunResult replay = runZuv("replay --trust --check-repaint " + diagram + " '" + script.string() + "' -o " +
                                        name + ".result.zuv",
                                    kWork);
    EXPECT_EQ(replay.exitCode, 0) << replay.out << replay.err;
    fs::path expectedOut = script;
    EXPECT_EQ(replay.out, readText(expectedOut.replace_extension(".out")));
    fs::path expectedDump = script;
    expectedDump.replace_extension(".dump");
    if (!fs::exists(expectedDump)) continue;
    const RunResult dump = runZuv("dump " + name + ".result.zuv", kWork);
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    expectDumpShows(dump.out, readText(expectedDump));
  }
}

}  // namespace
}  // namespace zuv::test
