// SPDX-License-Identifier: MIT
// C that builds or a message why not: calls of clones whose master this run does not
// generate, and data elements naming table entries the settings leave empty.
#include <gtest/gtest.h>

#include <string>

#include "files/import.h"
#include "generator_harness.h"

namespace zuv::test {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// f calls two clones of bump (element 5), whose own ring 1 no wire reaches: bump gets no
// section, and both calls would be left without a definition.
struct CloneOnlyCalls {
  GeneratorHarness h;
  Record f, bump, first, second;
  explicit CloneOnlyCalls(uint8_t masterVisibility) {
    f = h.build.node("main", 1, 3);
    h.build.skipTo(5);
    bump = h.build.node("bump");
    bump.setStyleFlags(0x80);
    bump.setKindFlags(masterVisibility);
    first = h.build.clone(bump);
    second = h.build.clone(bump);
    h.build.wire(ET_SYNC_WIRE_2WAY, f, 3, first, 1);
    h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, second, 1);
  }
};

TEST(CloneOnlyCall, APrivateMasterStopsTheRunNamingCloneMasterAndFile) {
  for (uint8_t visibility : {uint8_t(0x00), uint8_t(0x02)}) {
    CloneOnlyCalls c(visibility);
    EXPECT_EQ(c.h.generate({c.f}), -1);
    ASSERT_EQ(c.h.host.messages.size(), 1u);
    const std::string& text = c.h.host.lastText();
    EXPECT_TRUE(text.starts_with("ERROR: The clone (element 6) calls \"bump\", whose master (element 5)")) << text;
    EXPECT_TRUE(contains(text, "must come from this file, S0E0.C")) << text;
    EXPECT_TRUE(contains(text, "link S0E5.C")) << text;
    EXPECT_EQ(c.h.editor.view.focusElement, c.first);
    EXPECT_FALSE(c.h.exists("S0E0.C")) << "a stopped run puts no file in place";
  }
}

TEST(CloneOnlyCall, APublicMasterIsReportedOnceAndTheRunCompletes) {
  CloneOnlyCalls c(0x04);
  c.bump.setStyleFlags(0x88);  // custom file name: its definition comes from there
  c.bump.setFilespec("bump.c");
  ASSERT_EQ(c.h.generate({c.f}), 0) << c.h.host.lastText();
  ASSERT_EQ(c.h.host.messages.size(), 1u) << "one warning for the master, not one a call";
  const std::string& text = c.h.host.lastText();
  EXPECT_TRUE(text.starts_with("WARNING: The clone (element 6) calls \"bump\"")) << text;
  EXPECT_TRUE(contains(text, "Its definition must come from bump.c, the file generated for element 5")) << text;
  EXPECT_EQ(c.h.read("S0E0.C").find("/*--------------bump"), std::string::npos);
}

TEST(CloneOnlyCall, AMasterInTheRunNeedsNoMessage) {
  CloneOnlyCalls c(0x02);
  ASSERT_EQ(c.h.generate({c.f, c.bump}), 0) << c.h.host.lastText();
  EXPECT_TRUE(c.h.host.messages.empty()) << c.h.host.lastText();
}

// A data element of each kind whose entry is emptied: the run stops naming it, and writes
// no declaration with a hole in it.
TEST(EmptyTableEntry, StopsTheRunNamingTheElement) {
  struct Case {
    const char* name;
    uint8_t kind;
    void (*configure)(Record element, DiagramDatabase& db);
    const char* entry;
  } cases[] = {
      {"structure type", DK_STRUCTURE,
       [](Record r, DiagramDatabase& db) {
         r.setDataTypeIndex(5);
         db.setStructureType(4, "");
       },
       "structure type 5"},
      {"memory type", DK_SIMPLE,
       [](Record r, DiagramDatabase& db) {
         r.setDataTypeIndex(1);
         r.setMemoryTypeIndex(4);
         db.setMemoryType(3, "");
       },
       "memory type 4"},
      {"primitive type", DK_SIMPLE,
       [](Record r, DiagramDatabase& db) {
         r.setDataTypeIndex(9);
         db.setPrimitiveType(9, "");
       },
       "primitive data type 10"},
      {"pointer's memory type", DK_POINTER,
       [](Record r, DiagramDatabase& db) {
         r.setPointerMemoryTypeIndex(6);
         db.setMemoryType(5, "");
       },
       "memory type 6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneratorHarness h;
    Record f = h.build.node("f");
    Record data = h.build.data(f, c.kind, "pos", true);
    data.setStyleFlags(0x20);  // file scope: declared before all functions
    if (c.kind == DK_POINTER) h.build.data(data, DK_SIMPLE, "target").setDataTypeIndex(1);
    c.configure(data, h.editor.db);
    EXPECT_EQ(h.generate({f}), -1);
    ASSERT_EQ(h.host.messages.size(), 1u);
    EXPECT_TRUE(h.host.lastText().starts_with("The data element \"pos\" (element 1) uses " + std::string(c.entry) +
                                              " of the diagram's settings, which is empty"))
        << h.host.lastText();
    EXPECT_EQ(h.editor.view.focusElement, data);
  }
}

// Import template from a diagram with fewer structure types: the elements that would name
// an empty entry are listed before anything changes; Cancel keeps the diagram, OK imports
// and says what it replaced, and generation then refuses the element.
TEST(ImportTemplate, ListsTheElementsWhoseEntriesItEmptiesFirst) {
  GeneratorHarness h;
  DiagramDatabase& db = h.editor.db;
  db.setStructureType(4, "POS");
  Record f = h.build.node("f");
  Record pos = h.build.data(f, DK_STRUCTURE, "pos", true);
  pos.setStyleFlags(0x20);
  pos.setDataTypeIndex(5);
  pos.setMemoryTypeIndex(4);
  pos.setInitializerText("3,4");
  DiagramDatabase other;
  other.replaceBlock(db.block());
  other.setStructureType(4, "");
  other.setSourceExtension("c");
  const std::string otherPath = h.path("fewer-types.zuv").string();
  ASSERT_TRUE(writeDiagramFile(other, otherPath));
  const std::vector<uint8_t> before = db.block();

  for (MessageResult answer : {MessageResult::Cancel, MessageResult::Ok}) {
    h.host.clear();
    h.host.answers = {MessageResult::Yes, answer};
    h.host.files.push_back(otherPath);
    importTemplate(h.editor);
    ASSERT_GE(h.host.messages.size(), 2u);
    const ShownMessage& list = h.host.messages[1];
    EXPECT_EQ(list.buttons, MessageButtons::OkCancel);
    EXPECT_EQ(list.text,
              "The template's settings leave empty the entries that these elements use:\r\n"
              "  element 1 \"pos\": structure type 5\r\n"
              "Code generation refuses such an element until it names another entry. Choose OK to import the "
              "settings all the same, or Cancel to keep the diagram as it is.");
    if (answer == MessageResult::Cancel) {
      EXPECT_EQ(h.host.messages.size(), 2u);
      EXPECT_EQ(db.block(), before) << "Cancel changes nothing";
    }
  }
  ASSERT_EQ(h.host.messages.size(), 3u);
  EXPECT_EQ(h.host.lastText(), "Import template replaced these settings: source file extension, structure types.");
  EXPECT_EQ(db.sourceExtension(), "c");

  h.host.clear();
  EXPECT_EQ(h.generate({f}), -1);
  EXPECT_TRUE(h.host.lastText().starts_with("The data element \"pos\" (element 1) uses structure type 5"))
      << h.host.lastText();
  EXPECT_FALSE(h.exists("S0E0.c"));
}

}  // namespace
}  // namespace zuv::test
