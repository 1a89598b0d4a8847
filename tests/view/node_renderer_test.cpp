// SPDX-License-Identifier: MIT
// The node's drawing, as coordinates on a recording surface.
#include <gtest/gtest.h>

#include "support/diagram_builder.h"
#include "session/editor.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"
#include "view/node_renderer.h"
#include "view/paint_context.h"

namespace zuv {
namespace {

using test::DrawCall;
using test::DrawOp;

// Each test builds records, calls drawNode directly through the fixture's draw and compares the
// recorded shapes as plain boxes. Because the paint driver is bypassed, draw has to select the
// pen, brush and text colour of the pass itself. The surface is cleared before each draw, so the
// checks see the latest draw only, while the editor and the records keep their state. Several
// tests rely on this: they change a field, draw again, or check what drawing wrote back into the
// record.
struct Box {
  int32_t l, t, r, b;
  bool operator==(const Box&) const = default;
};
Box boxOf(const DrawCall& c) { return {c.x1, c.y1, c.x2, c.y2}; }

// Display preferences start at 0, so rings are not colour coded unless a test turns that on.
class NodeRendererTest : public ::testing::Test {
 protected:
  NodeRendererTest() : editor(host), build(editor.db) { editor.db.setDisplayPrefs(0); }

  // Draws one node in the given pass, with the pass's pen and brush as the driver sets them.
  void draw(Record node, int pass = REDRAW_FULL) {
    surface.clear();
    // Both branches set the pen, brush and text colour, so no draw depends on what an earlier pass
    // left selected.
    if (pass == REDRAW_ERASE) {
      surface.selectPen(Pen{3, kWhite});
      surface.selectBrush(Brush::white());
      surface.setTextColor(kWhite);
    } else {
      surface.selectPen(Pen{});
      surface.selectBrush(Brush::hollow());
      surface.setTextColor(kBlack);
    }
    PaintContext ctx(editor, surface, pass);
    drawNode(ctx, node);
  }
  // Boxes come back in drawing order, and the tests compare that order as well as the coordinates.
  std::vector<Box> ellipses() const {
    std::vector<Box> out;
    for (const DrawCall& c : surface.of(DrawOp::Ellipse)) out.push_back(boxOf(c));
    return out;
  }

  // The order of these members matters: the editor is constructed from the host and the builder
  // from the editor's database, and members are initialised in the order they are declared.
  test::FakeHost host;
  Editor editor;
  test::DiagramBuilder build;
  test::RecordingSurface surface;
};

// Ring 1 of a node at (100, 100) spans 100 to 132, radius 16 around 116. Each further ring adds 8
// on every side, so ring 3 spans 84 to 148. The last box is ring 1 again, drawn one unit further
// in.
TEST_F(NodeRendererTest, ConcentricRingsOutsideInThenTheDoubledRingOfInlineCode) {
  Record n = build.node(100, 100, 3, test::Layout::Concentric, "main");
  draw(n);
  const std::vector<Box> expected{{84, 84, 148, 148}, {92, 92, 140, 140}, {100, 100, 132, 132}, {101, 101, 131, 131}};
  EXPECT_EQ(ellipses(), expected);
  const DrawCall* label = surface.findText("main");
  ASSERT_NE(label, nullptr);
  // The label starts two units right of the outermost ring (148 + 2) and eight above the centre
  // (116 - 8).
  EXPECT_EQ(label->x1, 150);
  EXPECT_EQ(label->y1, 108);
  // The pitch of concentric rings is 8 whatever ringRadiusStep holds; 0 is replaced by 8.
  n.setRingRadiusStep(0);
  draw(n);
  EXPECT_EQ(ellipses(), expected);
  // Drawing repairs the field in the record itself, not just a local copy.
  EXPECT_EQ(n.ringRadiusStep(), 8);
}

// The expected colours fit a cycle of eight in which ring r takes entry (level + r - 1) mod 8.
// Level 6 gives entries 6, 7 and 0 for rings 1 to 3, and level 255 gives 7, 0 and 1, so the cycle
// wraps without reading past its end.
TEST_F(NodeRendererTest, ColourCodedRingsFollowTheExecutionLevel) {
  editor.db.setDisplayPrefs(0x01);
  Record n = build.node(100, 100, 3);
  struct Case {
    uint8_t level;
    Color ring3, ring2, ring1;
  } cases[] = {{0, rgb(0, 0, 255), kRed, kBlack},
               {1, rgb(255, 0, 255), rgb(0, 0, 255), kRed},
               {6, kBlack, kLightGrey, rgb(192, 192, 0)},
               {255, kRed, kBlack, kLightGrey}};
  for (const Case& c : cases) {
    n.setFlowLevel(c.level);
    draw(n);
    const auto calls = surface.of(DrawOp::Ellipse);
    // Three rings plus the repeated inner ring.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].pen.color, c.ring3) << int(c.level);
    EXPECT_EQ(calls[1].pen.color, c.ring2);
    EXPECT_EQ(calls[2].pen.color, c.ring1);
    EXPECT_EQ(calls[3].pen.color, c.ring1);  // the fill rule keeps ring 1's pen
    EXPECT_EQ(surface.pen(), Pen{});         // restored afterwards
  }
  // Not in the erase pass: white rings there.
  draw(n, REDRAW_ERASE);
  for (const DrawCall& c : surface.of(DrawOp::Ellipse)) EXPECT_EQ(c.pen.color, kWhite);
}

TEST_F(NodeRendererTest, FunctionNodesGetAPersistingGreyFill) {
  Record n = build.node(100, 100);
  n.setFunctionKind(1);
  draw(n);
  auto calls = surface.of(DrawOp::Ellipse);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(boxOf(calls[1]), (Box{101, 101, 131, 131}));
  EXPECT_EQ(calls[1].brush, Brush::solid(kLightGrey));
  // Drawing stores the grey and flag bit 0x04 in the record, so the fill outlives this draw.
  EXPECT_EQ(n.color(), kLightGrey);
  EXPECT_TRUE(n.styleFlags() & 0x04);
  EXPECT_EQ(surface.brush(), Brush::hollow());
  // A chosen fill colour is used as it is, also for in-line code.
  n.setFunctionKind(0);
  // Bit 0x04 was set by the draw above and the test does not reset it, so the node still counts as
  // filled although its kind is now 0.
  n.setColor(rgb(10, 20, 30));
  draw(n);
  EXPECT_EQ(surface.of(DrawOp::Ellipse)[1].brush, Brush::solid(rgb(10, 20, 30)));
  // The erase pass draws no fill and changes nothing.
  n.setStyleFlags(0);
  // The flags were zeroed first, so any write by the erase pass would show in the check below.
  n.setFunctionKind(2);
  draw(n, REDRAW_ERASE);
  EXPECT_EQ(surface.of(DrawOp::Ellipse).size(), 1u);
  EXPECT_EQ(n.styleFlags(), 0);
}

// Stacked rings are 42 apart: 32 for the ring and 10 for the gap. That puts the centres at y 200,
// 242 and 284, drawn from the last ring back to ring 1. Each number stands 11 left of and 6 above
// its ring's centre, so ring 3 has its text at (189, 278).
TEST_F(NodeRendererTest, GrowDownTotemPoleRingsNumbersAndConnectors) {
  Record n = build.node(184, 184, 3, test::Layout::GrowDown);  // ring 1 centred at (200, 200)
  draw(n);
  const auto rings = ellipses();
  // At least three, because more ellipses may follow for ring 1; only the first three are
  // compared.
  ASSERT_GE(rings.size(), 3u);
  EXPECT_EQ(rings[0], (Box{184, 268, 216, 300}));  // ring 3 centred at y 284
  EXPECT_EQ(rings[1], (Box{184, 226, 216, 258}));
  EXPECT_EQ(rings[2], (Box{184, 184, 216, 216}));
  const DrawCall* three = surface.findText(" 3");
  const DrawCall* two = surface.findText(" 2");
  ASSERT_TRUE(three && two);
  EXPECT_EQ((Point{three->x1, three->y1}), (Point{189, 278}));
  EXPECT_EQ((Point{two->x1, two->y1}), (Point{189, 236}));
  const auto connectors = surface.of(DrawOp::Rectangle);
  ASSERT_EQ(connectors.size(), 2u);
  // A connector is 8 wide around the centre line and fills the gap exactly, here from the bottom
  // of ring 2 (258) to the top of ring 3 (268).
  EXPECT_EQ(boxOf(connectors[0]), (Box{196, 258, 204, 268}));
  EXPECT_EQ(boxOf(connectors[1]), (Box{196, 216, 204, 226}));
  EXPECT_EQ(connectors[0].brush, Brush::solid(kBlack));
  // The label stands right of ring 1, however many rings are stacked.
  n.setLabel("pole");
  draw(n);
  // Two units right of ring 1's edge at 216.
  EXPECT_EQ(surface.findText("pole")->x1, 184 + 34);
}

TEST_F(NodeRendererTest, GrowUpConnectorsSpanTheGapAboveEachRing) {
  Record n = build.node(184, 184, 2, test::Layout::GrowUp);  // ring 2 centred at (200, 158)
  draw(n);
  const auto connectors = surface.of(DrawOp::Rectangle);
  ASSERT_EQ(connectors.size(), 1u);
  // Ring 2 ends at 158 + 16 = 174 and ring 1 begins at 184, so one connector fills those 10 units.
  EXPECT_EQ(boxOf(connectors[0]), (Box{196, 174, 204, 184}));
  draw(n, REDRAW_ERASE);
  // The connectors bring their own black brush in a normal pass; in the erase pass they must use
  // white, or the bars would stay on screen.
  EXPECT_EQ(surface.of(DrawOp::Rectangle)[0].brush, Brush::white());
}

TEST_F(NodeRendererTest, CommandCrossOnlyOnConcentricNodes) {
  Record n = build.node(100, 100);
  n.setStyleFlags(0x10);
  draw(n);
  const auto lines = surface.of(DrawOp::Line);
  ASSERT_EQ(lines.size(), 4u);
  // The wide white strokes run corner to corner of ring 1's box and come first; the thin ones are
  // 6 shorter at each end and lie on top.
  EXPECT_EQ(boxOf(lines[0]), (Box{100, 100, 132, 132}));
  EXPECT_EQ(boxOf(lines[1]), (Box{100, 132, 132, 100}));
  EXPECT_EQ(lines[0].pen, paintResources().penWideWhite);
  EXPECT_EQ(boxOf(lines[2]), (Box{106, 106, 126, 126}));
  EXPECT_EQ(boxOf(lines[3]), (Box{106, 126, 126, 106}));
  EXPECT_EQ(lines[3].pen, Pen{});
  // Style bit 0x10 is still set, so the changed layout alone suppresses the cross.
  n.setLayoutFlags(0x0C);
  draw(n);
  EXPECT_TRUE(surface.of(DrawOp::Line).empty());
}

TEST_F(NodeRendererTest, LabelShowsNameOrFilespecWithOffsets) {
  Record n = build.node(100, 100, 1, test::Layout::Concentric, "name");
  n.setFilespec("file.txt");
  n.setLabelOffsetX(-5);
  n.setLabelOffsetY(7);
  struct Case {
    uint8_t status;
    const char* shown;
  } cases[] = {{0x21, "name"}, {0x41, "file.txt"}, {0x61, nullptr}, {0x01, nullptr}};
  // Bit 0x20 selects the name and bit 0x40 the filespec. With both or neither set nothing is
  // drawn, so the bits do not simply add up.
  for (const Case& c : cases) {
    n.setStatus(c.status);
    draw(n);
    if (!c.shown) {
      EXPECT_TRUE(surface.texts().empty()) << int(c.status);
      continue;
    }
    ASSERT_EQ(surface.texts(), std::vector<std::string>{c.shown});
    EXPECT_EQ(surface.findText(c.shown)->x1, 100 + 34 - 5);
    EXPECT_EQ(surface.findText(c.shown)->y1, 100 + 16 - 8 + 7);
  }
  // The last case left a status that shows no label, so the name has to be switched on again
  // before its length is checked.
  n.setStatus(0x21);
  n.setLabel(std::string(70, 'x'));
  draw(n);
  // A name of 70 characters must arrive on the surface as 62.
  EXPECT_EQ(surface.texts()[0].size(), 62u);
}

TEST_F(NodeRendererTest, OwnerLineTurnsGreyBeyond300Units) {
  Record master = build.node(0, 0);  // centre (16, 16)
  Record clone = build.clone(master, 0, 0);
  struct Case {
    int32_t cloneX;
    bool grey;
  } cases[] = {{32 + 300, false}, {32 + 301, true}};
  for (const Case& c : cases) {
    // The line joins the facing ring outlines: from x = cloneX on the clone to 32 on the master.
    clone.setX(c.cloneX);
    // The centre is stored apart from the left edge, so a moved node needs both updated; 16 is
    // ring 1's radius.
    clone.setCenterX(c.cloneX + 16);
    draw(clone);
    const auto lines = surface.of(DrawOp::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x2, 32);  // P on the master's ring
    EXPECT_EQ(lines[0].x1, c.cloneX);
    // Checks the table against the drawn line itself: a length of exactly 300 stays black and 301
    // turns grey.
    EXPECT_EQ(std::abs(lines[0].x1 - lines[0].x2) > 300, c.grey);
    EXPECT_EQ(lines[0].pen.color, c.grey ? kLightGrey : kBlack);
    draw(clone, REDRAW_ERASE);
    // White must win over the grey of a long line in the erase pass, or the second case would
    // leave its line behind.
    EXPECT_EQ(surface.of(DrawOp::Line)[0].pen.color, kWhite);
  }
}

TEST_F(NodeRendererTest, OwnerLineSnapsToRingOneOfATotemPoleOwner) {
  Record master = build.node(0, 0, 3, test::Layout::GrowDown);  // rings at y 16, 58, 100
  Record clone = build.clone(master, 100, 84);                   // centre (116, 100)
  draw(clone);
  const auto lines = surface.of(DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  // P lies on ring 1 of the owner although the clone is level with ring 3.
  const int32_t px = lines[0].x2, py = lines[0].y2;
  // Compares the squared distance from ring 1's centre (16, 16) with 16 * 16 = 256. The slack of
  // 40 allows for integer rounding: a point 17 units out differs by 33 and passes, one 18 units
  // out differs by 68 and fails.
  EXPECT_LE(std::abs((px - 16) * (px - 16) + (py - 16) * (py - 16) - 256), 40);
  EXPECT_EQ(editor.view.snap.snapRingHint, 0);
}

TEST_F(NodeRendererTest, TagsAndCloneMarkersAreLeftOutWhileTheNodeFollowsThePointer) {
  Record master = build.node(0, 0, 2);
  Record other = build.node(300, 0);
  Record clone = build.clone(master, 200, 100);  // offset (200, 100) from the master
  // Clone markers repeat the master's wire ends, moved by the clone's offset. The end at (32, 16)
  // lands on (232, 116) and the one at (30, 24) on (230, 124). Each marker is two nested ellipses
  // with radii 1 and 2, so two markers add four ellipses.
  clone.setFunctionKind(2);
  clone.setKindFlags(0x04);
  // Wires on ring 1 of the master at both ends; one on ring 2 and one inverted get none.
  build.wire(ET_SYNC_WIRE, master, 1, 32, 16, other, 1, 300, 16);
  build.wire(ET_SYNC_WIRE, other, 1, 300, 20, master, 1, 30, 24);
  build.wire(ET_SYNC_WIRE, master, 2, 40, 16, other, 1, 300, 10);
  build.wire(ET_SYNC_WIRE, other, 2, 300, 30, master, 2, 38, 30);
  draw(clone);
  EXPECT_EQ(surface.texts(), (std::vector<std::string>{"ISR", "public"}));
  EXPECT_EQ(surface.findText("ISR")->x1, 216 - 10);
  EXPECT_EQ(surface.findText("ISR")->y1, 116 - 1);
  EXPECT_EQ(surface.findText("public")->x1, 216 - 14);
  EXPECT_EQ(surface.findText("public")->y1, 116 - 11);
  EXPECT_EQ(surface.findText("ISR")->font, paintResources().fontTag);
  const auto all = ellipses();
  // The markers are drawn after the rings, so they are the last four ellipses.
  const std::vector<Box> markers(all.end() - 4, all.end());
  EXPECT_EQ(markers, (std::vector<Box>{{231, 115, 233, 117}, {230, 114, 234, 118}, {229, 123, 231, 125},
                                       {228, 122, 232, 126}}));

  // The mode and the pending element together mean that this node follows the pointer; both tags
  // and all four marker ellipses then disappear.
  editor.edit.editMode = EM_NEW_FOLLOWING;
  editor.edit.pendingElement = clone;
  draw(clone);
  EXPECT_TRUE(surface.texts().empty());
  EXPECT_EQ(ellipses().size(), all.size() - 4);
  // The placing modes apply only to the pending element.
  editor.edit.pendingElement = other;
  draw(clone);
  EXPECT_EQ(surface.texts().size(), 2u);
  // A data-type node shows no markers.
  editor.edit.editMode = EM_IDLE;
  clone.setKindFlags(0x08);
  draw(clone);
  EXPECT_EQ(ellipses().size(), all.size() - 4);
}

TEST_F(NodeRendererTest, HighlightRuleInvertsRingOneOnce) {
  Record n = build.node(100, 100, 2);
  // Reads the surface anew at each call, so it reports the latest draw.
  auto inversions = [&] { return surface.of(DrawOp::InvertEllipse); };
  // The focus element flashes once.
  editor.view.focusElement = n;
  draw(n);
  ASSERT_EQ(inversions().size(), 1u);
  EXPECT_EQ(boxOf(inversions()[0]), (Box{100, 100, 132, 132}));
  // Drawing clears the focus, which is why the flash does not repeat on the next paint.
  EXPECT_FALSE(editor.view.focusElement);
  // A highlighted element is inverted until highlights are cleared on a paint.
  n.setMarkFlags(0x80);
  // The node is now both marked and selected, yet it must be inverted only once: a second
  // inversion of the same ellipse would restore the original picture and hide the highlight.
  editor.edit.selectedElement = n;
  draw(n);
  EXPECT_EQ(inversions().size(), 1u);
  // With this set, drawing clears the mark, and from then on only the selection keeps the node
  // inverted.
  editor.highlights.clearHighlightsOnPaint = true;
  draw(n);
  EXPECT_EQ(n.markFlags(), 0);
  EXPECT_EQ(inversions().size(), 1u);  // still selected
  editor.edit.selectedElement = {};
  draw(n);
  EXPECT_TRUE(inversions().empty());
}

TEST_F(NodeRendererTest, BrokenLinksDrawNoOwnerLineOrMarkers) {
  Record master = build.node(0, 0);
  Record clone = build.clone(master, 100, 0);
  // Tries a tiny value, one 5 past the header size and the largest 32-bit number. The clone is
  // still drawn each time, but without a line to an owner that cannot be found.
  for (uint32_t bad : {1u, kHeaderSize + 5, 0xFFFFFFFFu}) {
    clone.setOwnerLink(bad);
    clone.setRootLink(bad);
    draw(clone);
    EXPECT_TRUE(surface.of(DrawOp::Line).empty());
  }
}

}  // namespace
}  // namespace zuv
