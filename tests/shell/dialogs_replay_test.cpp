// SPDX-License-Identifier: MIT
// The configuration and find dialogs driven by replay scripts (tests/fixtures/config), as
// `zuv replay` runs them: the printed output must match the expected one and the diagram
// written afterwards must hold the settings the script chose.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/zuv_format.h"
#include "shell/replay_driver.h"
#include "support/fixture_records.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;

const fs::path kScripts = fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/config";
const fs::path kWork = fs::path(ZUV_BINARY_DIR) / "tests/config-replay";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void writeFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The diagram the find scripts search: the whole-word examples over ten records.
fs::path findDiagram() {
  DiagramDatabase db;
  db.setProjectNumber(1);
  db.setZoomLevel(2);
  putElement(db, 0, ET_NODE).setLabel("xy");
  putElement(db, 1, ET_DATA).setLabel("x_1");
  putElement(db, 2, ET_COMMENT).setElementText("a = x;");
  putElement(db, 3, ET_NODE).setLabel("x");
  db.recordAt(3).setStatus(0x20);  // free, contents left behind
  putElement(db, 4, ET_NODE).setLabel("x");
  putElement(db, 5, ET_NODE).setLabel("Main");
  prepareForSave(db, 4, 4);
  const fs::path path = kWork / "find.zuv";
  writeFile(path, db.block());
  return path;
}

struct ScriptCase {
  const char* script;
  bool onFindDiagram;
  std::function<void(const DiagramDatabase& result)> check;
};

TEST(DialogsReplay, ScriptsShowTheDialogsRules) {
  fs::create_directories(kWork);
  const DiagramDatabase startup;
  const ScriptCase cases[] = {
      {"language_editor", false,
       [](const DiagramDatabase& db) {
         EXPECT_EQ(db.sourceExtension(), "ABCDEF");
         EXPECT_EQ(db.editorFilename(), "vi ");
         EXPECT_EQ(db.memoryType(6), "");
         EXPECT_EQ(db.memoryType(7), "far");
         EXPECT_EQ(db.structureType(12), "POINT");
         EXPECT_EQ(db.functionAffix(7), "using 2");
         EXPECT_EQ(db.commentPrefix(), "/*");
       }},
      {"operating_system", false,
       [](const DiagramDatabase& db) {
         EXPECT_EQ(db.osServiceCall(0), "void os_send(U8 sig)");
         EXPECT_EQ(db.osServiceCall(7), "U8 os_wait_reply(void)");
         EXPECT_EQ(db.osServiceCall(4), "");
       }},
      {"source_file", false,
       [](const DiagramDatabase& db) {
         EXPECT_EQ(db.sourcePrelude(), "/* my prelude */\r\n");
         EXPECT_EQ(db.asyncFlagDeclaration(), "bit fASYNC");
         EXPECT_EQ(db.indentSpaces(), 0);
         EXPECT_EQ(db.sourceFileOptions(), 0x01);
       }},
      {"preferences", false,
       [](const DiagramDatabase& db) {
         EXPECT_EQ(db.scrollPrefs(), 0x06);
         EXPECT_EQ(db.displayPrefs(), 0x05);
       }},
      {"cancel", false,
       [&](const DiagramDatabase& db) {
         // Only the checksum and view origin, which the write stores, may differ.
         EXPECT_TRUE(std::equal(db.data() + 4, db.data() + 14, startup.data() + 4));
         EXPECT_TRUE(std::equal(db.data() + 22, db.data() + kHeaderSize, startup.data() + 22));
       }},
      // A find returns the view to normal size; find.zuv is saved zoomed out.
      {"element_find", true, [](const DiagramDatabase& db) { EXPECT_EQ(db.zoomLevel(), 0); }},
      {"text_find", true, [](const DiagramDatabase& db) { EXPECT_EQ(db.zoomLevel(), 0); }},
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string diagram = c.onFindDiagram ? findDiagram().string() : "-";
    const fs::path output = kWork / (std::string(c.script) + ".zuv");
    std::ostringstream out, err;
    const int rc = runReplay(diagram, readFile(kScripts / (std::string(c.script) + ".replay")), output.string(), out,
                             err);
    EXPECT_EQ(rc, 0) << out.str() << err.str();
    std::string printed = out.str();
    for (size_t at; (at = printed.find(kWork.string() + "/")) != std::string::npos;)
      printed.erase(at, kWork.string().size() + 1);
    // The expected output sits beside the script, with the work folder's path removed.
    EXPECT_EQ(printed, readFile(kScripts / (std::string(c.script) + ".out")));
    if (c.check) {
      DiagramDatabase result;
      const std::string bytes = readFile(output);
      result.replaceBlock(std::vector<uint8_t>(bytes.begin(), bytes.end()));
      c.check(result);
    }
  }
}

}  // namespace
}  // namespace zuv::test
