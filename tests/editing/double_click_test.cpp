// SPDX-License-Identifier: MIT
// Double-clicks as a user makes them, replayed through the window's handlers: the zoom
// return, the make icon's node list, the refusals, and the actions of nodes and icons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "editing/double_click.h"
#include "editing/repaint_requests.h"
#include "mouse_harness.h"
#include "session/editor.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kLightYellow = 12648447, kRed = 255, kCyan = 16776960;
constexpr std::string_view kNotTopLevel =
    "message [] Double-click on a node will only work if it is a top-level function in a subdiagram";
constexpr std::string_view kChildElement = "message [] Double-clicking on a child-element has no effect.";
constexpr std::string_view kNeedList =
    "message [] You need to have one or more node #s of top-level node[s] in the \"Node# list:\" edit-box";
constexpr std::string_view kInvalid = "message [] Invalid or out-of-range element number.";

std::string at(Record r) { return std::to_string(r.centerX()) + " " + std::to_string(r.centerY()); }

class DoubleClick : public ::testing::Test {
 protected:
  // The actions themselves; asking before a program the diagram names runs is tested with
  // trust.
  DoubleClick() { editor.trustEverything = true; }

  test::MouseHarness h;
  Editor& editor = h.editor();
  DiagramDatabase& db = editor.db;

  // A free normal-function node (by position), at execution level 0.
  Record function(int32_t x, int32_t y, uint8_t action = 0, std::string_view filespec = {}) {
    Record n = h.build.node(x, y, 2, test::Layout::Concentric, "f");
    n.setFunctionKind(1);
    n.setStyleFlags(uint8_t((n.styleFlags() & ~0x1C) | action));  // no fill yet
    n.setFilespec(filespec);
    return n;
  }
  // Output printed since the last call.
  std::string run(const std::string& script) {
    h.out.str("");
    EXPECT_TRUE(h.run(script));
    return h.out.str();
  }
  std::string dblclick(Record r) { return run("dblclick " + at(r) + "\n"); }
  bool has(const std::string& out, std::string_view text) { return out.find(text) != std::string::npos; }
  std::vector<uint32_t> highlighted() const {
    std::vector<uint32_t> out;
    for (const Record& r : editor.highlights.entries) out.push_back(r.index());
    return out;
  }
};

// Empty space: above normal size back to 0, below it to 2, at 0 nothing; after a change the
// clicked point is the window's top-left corner.
TEST_F(DoubleClick, EmptySpaceReturnsToNormalSize) {
  struct Case {
    int8_t zoom, after;
  };
  for (Case c : {Case{3, 0}, Case{0, 0}, Case{-1, 2}}) {
    SCOPED_TRACE(int(c.zoom));
    db.setZoomLevel(c.zoom);
    editor.view.viewLeft = 4, editor.view.viewTop = 4;
    editor.view.viewRight = 4 + 617, editor.view.viewBottom = 4 + 394;
    const int32_t x = c.zoom > 0 ? 800 : 200, y = c.zoom > 0 ? 400 : 100;
    run("dblclick " + std::to_string(x) + " " + std::to_string(y) + "\n");
    EXPECT_EQ(db.zoomLevel(), c.after);
    const ViewState& v = editor.view;
    if (c.zoom == 0) {
      EXPECT_EQ(std::tuple(v.viewLeft, v.viewTop, v.viewRight), std::tuple(4, 4, 4 + 617));
    } else {
      // In view units of the new level: the clicked world point is the top-left corner.
      const int32_t left = x >> c.after, top = y >> c.after;
      EXPECT_EQ(std::tuple(v.viewLeft, v.viewTop, v.viewRight, v.viewBottom),
                std::tuple(left, top, left + 617, top + 394));
      const Point corner = clientToWorld(editor, 0, 0);
      EXPECT_EQ(std::tuple(corner.x, corner.y), std::tuple(x, y));
    }
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  }
}

// The make icon's list goes through parseNumber into the highlight list, in order; the
// first listed node becomes the icon's owner, and the generator gets the list (it refuses
// the first, inline node and gives the list up; a stop keeps what was listed so far).
TEST_F(DoubleClick, MakeIconNodeLists) {
  h.build.skipTo(7);
  Record seven = h.build.node(100, 100);  // inline code, as 12: the generator refuses them
  h.build.skipTo(12);
  h.build.node(300, 100);
  Record icon = h.build.element(ET_MAKE_ICON, ROW_MAKE_ICON, 200, 250, 32, 32);
  struct Case {
    std::string list;
    std::vector<uint32_t> listed;
    std::string_view message;
  };
  const std::string inlineRefused = "message [] You have highlighted an inline-code node.";
  const std::vector<Case> cases = {
      {"12, 7", {12, 7}, inlineRefused},
      {" 7,12", {7, 12}, inlineRefused},
      {"12,,7", {12}, kNeedList},
      {"12,", {12}, kNeedList},
      {"", {}, kNeedList},
      {"7, 14", {7}, kInvalid},                  // recordCount is 14
      {"12,8", {12}, kInvalid},                  // a free record
      {"-1", {}, kInvalid},
      {"00000000012", {}, kInvalid},             // longer than ten characters
      {"0000000012", {12}, inlineRefused},
      {"13", {13}, "message [] You must highlight first node"},  // the icon itself: not its own owner
  };
  ASSERT_EQ(db.recordCount(), 14);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    icon.setOwnerLink(0);
    icon.setFilespec(c.list);
    const std::string out = dblclick(icon);
    EXPECT_TRUE(has(out, c.message)) << out;
    EXPECT_EQ(icon.ownerLink(), c.listed.empty() || c.listed[0] == icon.index() ? 0u : db.recordAt(c.listed[0]).link());
    if (c.listed.size() && c.listed[0] == icon.index()) {
      EXPECT_EQ(highlighted(), std::vector<uint32_t>{}) << "the generator gave the list up";
    } else if (c.message == inlineRefused) {
      const Record first = db.recordAt(c.listed[0]);
      EXPECT_TRUE(editor.view.focusElement == first || editor.view.flashedElement == first);
    } else {
      EXPECT_EQ(highlighted(), c.listed);
      for (uint32_t i : c.listed) EXPECT_TRUE(db.recordAt(i).isHighlighted());
    }
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
    editor.view.focusElement = editor.view.flashedElement = {};
  }
  // A new list starts empty: the marks of the last one are taken off.
  icon.setFilespec("12,");
  dblclick(icon);
  EXPECT_FALSE(seven.isHighlighted());
  EXPECT_EQ(highlighted(), std::vector<uint32_t>{12});
}

TEST_F(DoubleClick, ChildElementsAndNodesBelowTheTopLevel) {
  Record a = function(100, 100), b = function(300, 100);
  Record w = h.build.wire(ET_SYNC_WIRE, a, 2, 140, 116, b, 1, 300, 116);
  Record clone = h.build.clone(a, 100, 300);
  Record data = h.build.element(ET_DATA, ROW_DATA, 200, 300, 16, 16);
  data.setOwnerLink(a.link());
  b.setFlowLevel(1);  // as the wire from ring 2 leaves it
  for (Record r : {w, clone, data}) {
    SCOPED_TRACE(r.index());
    const std::string out = run("dblclick " + std::to_string(r.centerX()) + " " + std::to_string(r.centerY()) + "\n");
    EXPECT_TRUE(has(out, kChildElement)) << out;
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
    EXPECT_FALSE(editor.edit.selectedElement);
  }
  EXPECT_TRUE(has(dblclick(b), kNotTopLevel));
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  // The command action is run whatever the level.
  b.setStyleFlags(uint8_t((b.styleFlags() & ~0x18) | 0x10));
  b.setFilespec("true");
  const std::string out = dblclick(b);
  EXPECT_TRUE(has(out, "program [true] started")) << out;
  EXPECT_EQ(b.color(), kRed);
}

// The level propagation leaves both nodes of a 2-way call cycle at level 0, and a node with
// two ring-1 inputs takes the first one's level: the top-level test looks at the inputs too.
TEST_F(DoubleClick, TopLevelTestOfCallCyclesAndWiredOrInputs) {
  Record a = function(100, 100), b = function(300, 100), c = function(500, 100), d = function(100, 300);
  Record e = function(300, 300);
  auto paint = [&] {
    for (int i = 0; i < 3; ++i) {
      requestFullRepaint(editor, false);
      h.host().paintNow();
    }
  };
  Record ab = h.build.wire(ET_SYNC_WIRE_2WAY, a, 2, 140, 116, b, 1, 300, 116);
  h.build.wire(ET_SYNC_WIRE_2WAY, b, 2, 340, 116, a, 1, 132, 116);
  h.build.wire(ET_SYNC_WIRE_2WAY, d, 2, 140, 316, e, 1, 300, 316);
  paint();
  ASSERT_EQ(e.flowLevel(), 1) << "a plain call hands its level on";
  ASSERT_EQ(std::pair(a.flowLevel(), b.flowLevel()), std::pair(uint8_t(0), uint8_t(0))) << "the cycle hands on nothing";
  EXPECT_FALSE(isTopLevelNode(db, a));
  EXPECT_FALSE(isTopLevelNode(db, b));
  EXPECT_TRUE(isTopLevelNode(db, c));
  // Ring 1 to ring 1 hands on level 0; a second input from ring 2 hands on 1.
  h.build.wire(ET_SYNC_WIRE, d, 1, 132, 316, c, 1, 500, 116);
  EXPECT_TRUE(isTopLevelNode(db, c));
  Record second = h.build.wire(ET_SYNC_WIRE, d, 2, 140, 316, c, 1, 500, 120);
  paint();
  ASSERT_EQ(c.flowLevel(), 0) << "the first input sets the level";
  EXPECT_FALSE(isTopLevelNode(db, c));
  // The wire that closes a 1-way loop back to its node carries the cycle mark: no call.
  second.setElementType(ET_SYNC_WIRE);
  second.setMarkFlags(second.markFlags() | 0x04);
  EXPECT_TRUE(isTopLevelNode(db, c));
  // Inter-task wires start another thread: no call either.
  ab.setStyleFlags(ab.styleFlags() | 0x20);
  EXPECT_TRUE(isTopLevelNode(db, b));
  EXPECT_TRUE(has(dblclick(a), kNotTopLevel)) << "a is still called from ring 2 of b";
}

// The file opens beside the diagram, where generation writes it, wherever talvex was started.
TEST_F(DoubleClick, AutomaticFilenameMarksOnlyTheFirstTime) {
  editor.currentFileName = "/work/project/blink.zuv";
  db.setEditorFilename("true ");
  db.setSubProjectNumber(3);
  // In-line code: a function node is filled grey when first painted, so only in-line code
  // and icons arrive unfilled.
  Record n = function(100, 100);
  n.setFunctionKind(0);
  std::string out = dblclick(n);
  EXPECT_TRUE(has(out, "program [true] [/work/project/S3E" + std::to_string(n.elementNumber()) + ".C] started")) << out;
  EXPECT_TRUE(n.styleFlags() & 0x04);
  EXPECT_EQ(n.color(), kLightYellow);
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  n.setColor(5);  // the fill is still on
  dblclick(n);
  EXPECT_EQ(n.color(), 5u);
}

// The editor's words come from the setting; the file name is one more word whatever it holds,
// a relative one beside the diagram, an absolute one as it is.
TEST_F(DoubleClick, CustomFilenameIsOneArgumentAndAMissingEditorIsNamed) {
  editor.currentFileName = "/work/project/blink.zuv";
  Record n = function(100, 100, 0x08, "notes/my notes; rm -rf x.txt");
  n.setFunctionKind(0);
  db.setEditorFilename("'true' --wait ");
  std::string out = dblclick(n);
  EXPECT_TRUE(has(out, "program [true] [--wait] [/work/project/notes/my notes; rm -rf x.txt] started")) << out;
  EXPECT_EQ(n.color(), 16711935u);
  n.setFilespec("/elsewhere/x.txt");
  EXPECT_TRUE(has(dblclick(n), "program [true] [--wait] [/elsewhere/x.txt] started"));
  // The replay's start-up diagram writes into the current directory.
  editor.currentFileName = "*.zuv";
  n.setFilespec("x.txt");
  EXPECT_TRUE(has(dblclick(n), "program [true] [--wait] [./x.txt] started"));
  db.setEditorFilename("NOTEPAD ");
  out = dblclick(n);
  EXPECT_TRUE(has(out, "message [] TALVEX could not start the program \"NOTEPAD\".")) << out;
  db.setEditorFilename("");
  EXPECT_TRUE(has(dblclick(n), "message [] You have not yet specified an external editor.")) << out;
}

TEST_F(DoubleClick, CommandRunsAProgramWithoutAShell) {
  // Short names: a Filespec holds at most 127 characters.
  const fs::path work = fs::temp_directory_path() / ("zuv-dc-" + std::to_string(::getpid()));
  fs::remove_all(work);
  fs::create_directories(work);
  const fs::path script = work / "w.sh", marker = work / "out.txt";
  fs::copy_file(fs::path(ZUV_SOURCE_DIR) / "tests/fixtures/double_click/write_marker.sh", script);
  Record n = function(100, 100, 0x10, "'" + script.string() + "' '" + marker.string() + "' hello world");
  std::string out = dblclick(n);
  EXPECT_TRUE(has(out, "] started")) << out;
  std::ifstream in(marker);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "hello world");
  EXPECT_EQ(n.color(), kRed);
  EXPECT_TRUE(n.styleFlags() & 0x04);

  // Shell syntax is plain text: ";" is the program's name, and it does not exist.
  const fs::path pwned = fs::current_path() / "pwned";
  fs::remove(pwned);
  n.setFilespec("; touch pwned");
  out = dblclick(n);
  EXPECT_TRUE(has(out, "message [] TALVEX could not start the program \";\".")) << out;
  EXPECT_FALSE(fs::exists(pwned));
  n.setFilespec("'unclosed");
  EXPECT_TRUE(has(dblclick(n), "has a quote that is not closed."));
  fs::remove_all(work);
}

TEST_F(DoubleClick, ChildDiagramOnALibraryNodeWithoutLabel) {
  Record n = function(100, 100, 0x18, "child.zuv");
  n.setFunctionKind(1);
  std::string out = dblclick(n);
  EXPECT_TRUE(has(out, "message [] This version of TALVEX requires that only a library-function node")) << out;
  n.setFunctionKind(3);
  n.setLabel("");
  editor.diagramChanged = true;
  out = run("answer no\ndblclick " + at(n) + "\n");
  const size_t question = out.find("message [TALVEX] The current diagram has changed. Do you want to save it?");
  const size_t label = out.find("message [] ERROR: Cannot open diagram.  The node you have double-clicked on must");
  ASSERT_NE(question, std::string::npos) << out;
  EXPECT_GT(label, question) << out;
  EXPECT_EQ(n.color(), kCyan);
  EXPECT_TRUE(editor.diagramChanged) << "the diagram stays, unsaved: leaving must still ask";
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
}

TEST_F(DoubleClick, ChildDiagramReplacesTheDiagram) {
  const fs::path work = fs::path(ZUV_BINARY_DIR) / "tests/double-click";
  fs::create_directories(work);
  const fs::path child = work / "child.zuv";
  {
    DiagramDatabase other;
    other.resetToStartup();
    other.setZoomLevel(2);
    ASSERT_TRUE(test::writeDiagramFile(other, child.string()));
  }
  Record n = function(100, 100, 0x18, child.string());
  n.setFunctionKind(3);
  n.setLabel("memcpy");
  // Yes to the save question, then the save dialog cancelled: the changed diagram stays.
  editor.diagramChanged = true;
  std::string out = run("answer yes\nfile cancel\ndblclick " + at(n) + "\n");
  EXPECT_NE(editor.currentFileName, child.string()) << out;
  EXPECT_TRUE(editor.diagramChanged);
  out = run("answer no\ndblclick " + at(n) + "\n");
  EXPECT_EQ(editor.currentFileName, child.string()) << out;
  EXPECT_EQ(db.zoomLevel(), 2);
  EXPECT_FALSE(editor.diagramChanged);
}

TEST_F(DoubleClick, NothingInOtherModesOrOnAnElementWithoutAnAction) {
  Record comment = h.build.element(ET_COMMENT, ROW_COMMENT, 100, 100, 40, 20);
  // The round trip starts (and stops with a message: no "temp.txt" here, or no NOTEPAD),
  // and the text element is deselected either way.
  const std::string edited = dblclick(comment);
  EXPECT_TRUE(has(edited, "external editor")) << edited;
  EXPECT_EQ(editor.edit.editMode, EM_IDLE);
  EXPECT_FALSE(editor.edit.dialogElement);
  Record hardware = h.build.element(ET_HARDWARE, ROW_HARDWARE, 300, 100, 20, 20);
  const std::string out = dblclick(hardware);
  EXPECT_EQ(out.find("message"), std::string::npos) << out;
  EXPECT_EQ(editor.edit.editMode, EM_SELECTED) << "a free element without an action stays selected";
}

}  // namespace
}  // namespace zuv
