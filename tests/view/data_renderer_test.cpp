// SPDX-License-Identifier: MIT
// Data and hardware-interface elements: frames by storage class, fills, labels of
// members, kind marks, initial values, tags, owner lines and the hardware arrow.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "support/render_diagram.h"

namespace zuv::test {
namespace {

// Corners of a drawn rectangle or the two ends of a line, in the order x1, y1, x2, y2. The
// defaulted equality lets EXPECT_EQ compare whole vectors of them.
struct Rect {
  int32_t l, t, r, b;
  bool operator==(const Rect&) const = default;
};

// GoogleTest finds this through argument-dependent lookup, so a failed comparison prints
// coordinates instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << "(" << r.l << "," << r.t << "," << r.r << "," << r.b << ")";
}

// Keeps the order of the draw calls, so an expected list fixes the drawing order as well as the
// boxes.
std::vector<Rect> boxesOf(const std::vector<DrawCall>& calls) {
  std::vector<Rect> out;
  for (const DrawCall& c : calls) out.push_back({c.x1, c.y1, c.x2, c.y2});
  return out;
}

// The element's own box is 26 by 14 at (100, 100). The other two grow it by 1 and 2 on each side:
// 100 - 2 = 98 and 126 + 2 = 128 for kBox2.
const Rect kBox{100, 100, 126, 114}, kBox1{99, 99, 127, 115}, kBox2{98, 98, 128, 116};
const Pen kGrey{1, kLightGrey};

// The same style bit reads differently by element type: 0x20 turns private data grey, but gives
// shared data and shared hardware a third frame. Hardware keeps the default pen with every style
// listed, even 0x80, which greys shared data.
TEST(DataRenderer, FramesOfEveryStorageClass) {
  struct Case {
    uint16_t type;
    uint8_t style;
    // Outermost box first, as drawn. Empty means that no rectangle may be drawn, and then the pen
    // of that row is not compared.
    std::vector<Rect> frame;
    Pen pen;
  };
  const Case cases[] = {
      {ET_DATA, 0x00, {kBox}, Pen{}},                      // private permanent
      {ET_DATA, 0x20, {kBox}, kGrey},                      // private temporary
      {ET_DATA, 0x40, {}, Pen{}},                          // no class of private data
      {ET_SHARED_DATA, 0x00, {kBox2, kBox}, Pen{}},        // shareable permanent
      {ET_SHARED_DATA, 0x80, {kBox2, kBox}, kGrey},        // shareable temporary
      {ET_SHARED_DATA, 0x20, {kBox2, kBox1, kBox}, Pen{}},  // file
      {ET_SHARED_DATA, 0x40, {kBox2, kBox1, kBox}, Pen{}},  // public
      {ET_SHARED_DATA, 0x60, {}, Pen{}},
      {ET_HARDWARE, 0x00, {kBox}, Pen{}},
      {ET_HARDWARE, 0x20, {kBox}, Pen{}},
      {ET_HARDWARE, 0x40, {}, Pen{}},
      {ET_SHARED_HARDWARE, 0x00, {kBox2, kBox}, Pen{}},
      {ET_SHARED_HARDWARE, 0x80, {kBox2, kBox}, Pen{}},
      {ET_SHARED_HARDWARE, 0x20, {kBox2, kBox1, kBox}, Pen{}},
      {ET_SHARED_HARDWARE, 0xC0, {kBox2, kBox1, kBox}, Pen{}},
      {ET_SHARED_HARDWARE, 0x60, {}, Pen{}},
  };
  for (const Case& k : cases) {
    // The cast matters: a uint8_t would be streamed as a character, not as a number.
    SCOPED_TRACE(testing::Message() << "type " << k.type << " style " << int(k.style));
    RenderDiagram d;
    const Record e = k.type == ET_DATA || k.type == ET_SHARED_DATA ? d.data(DK_SIMPLE, {}, 100, 100)
                                                                    : d.hardware({}, 100, 100);
    // The builder only makes the private kinds; the shared ones are the same record with its type
    // replaced, so every row keeps the box at (100, 100).
    e.setElementType(k.type);
    e.setStyleFlags(k.style);
    const std::vector<DrawCall> rects = drawOne(d.editor, e).of(DrawOp::Rectangle);
    EXPECT_EQ(boxesOf(rects), k.frame);
    // All frames of an element share one pen. No style in the table has bit 0x04, so each frame
    // must stay hollow.
    for (const DrawCall& c : rects) {
      EXPECT_EQ(c.pen, k.pen);
      EXPECT_EQ(c.brush, Brush::hollow());
    }
  }
}

// Draws one element twice. The normal pass uses its colour and the grey pen of width 1; the erase
// pass draws one rectangle too, but with a white brush and a white pen of width 3.
TEST(DataRenderer, FillAndGreyPenAreLeftOutOfTheErasePass) {
  RenderDiagram d;
  const Record e = d.data(DK_SIMPLE, {}, 100, 100);
  e.setStyleFlags(0x24);  // temporary, colour fill
  e.setColor(rgb(0, 128, 0));
  const std::vector<DrawCall> drawn = drawOne(d.editor, e).of(DrawOp::Rectangle);
  // ASSERT, not EXPECT: the test has to stop here if nothing was drawn, since the next lines index
  // the first call.
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].brush, Brush::solid(rgb(0, 128, 0)));
  EXPECT_EQ(drawn[0].pen, kGrey);
  const std::vector<DrawCall> erased = drawOne(d.editor, e, REDRAW_ERASE).of(DrawOp::Rectangle);
  ASSERT_EQ(erased.size(), 1u);
  EXPECT_EQ(erased[0].brush, Brush::white());
  EXPECT_EQ(erased[0].pen, (Pen{3, kWhite}));
}

TEST(DataRenderer, GenericComposedOutsideTheFunctionGetsAnInnerRectangle) {
  for (uint8_t where : {1, 2, 3}) {
    SCOPED_TRACE(int(where));
    RenderDiagram d;
    const Record e = d.data(DK_GENERIC, {}, 100, 100);  // 12 by 14
    e.setLayoutFlags(where);
    std::vector<Rect> expected = {{100, 100, 112, 114}};
    // The inner rectangle lies 1 inside the outer one on each side (112 - 1 = 111, 114 - 1 = 113)
    // and is drawn after it.
    if (where != 1) expected.push_back({101, 101, 111, 113});
    EXPECT_EQ(boxesOf(drawOne(d.editor, e).of(DrawOp::Rectangle)), expected);
  }
}

// For simple data the mark follows the type index, and entry 15 also depends on the reference
// kind: 1 gives MSG, 2 gives PAI. Pointers and arrays show a fixed mark here, and generic data
// shows none.
TEST(DataRenderer, KindMarks) {
  struct Case {
    uint8_t kind, typeIndex, referenceKind;
    const char* mark;  // nullptr: none
  };
  const Case cases[] = {
      {DK_SIMPLE, 1, 1, "U8"},       {DK_SIMPLE, 8, 1, "F64"},     {DK_SIMPLE, 15, 1, "MSG"},
      {DK_SIMPLE, 15, 2, "PAI"},     {DK_POINTER, 1, 1, "PTR"},    {DK_STRUCTURE, 0, 1, " \x95"},
      {DK_ARRAY, 1, 1, "[ ]"},       {DK_GENERIC, 1, 1, nullptr},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << int(k.kind) << " type " << int(k.typeIndex));
    RenderDiagram d;
    const Record e = d.data(k.kind, {}, 100, 100);
    e.setDataTypeIndex(k.typeIndex);
    e.setReferenceKind(k.referenceKind);
    e.setStatus(0x01);  // no name
    const RecordingSurface s = drawOne(d.editor, e);
    const std::vector<DrawCall> texts = s.of(DrawOp::Text);
    if (!k.mark) {
      EXPECT_TRUE(texts.empty());
      continue;
    }
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, k.mark);
    // The mark starts 2 right of and 1 above the box corner. The outer parentheses are needed
    // because the macro would otherwise split its arguments at the commas inside the braces.
    EXPECT_EQ((Point{texts[0].x1, texts[0].y1}), (Point{102, 99}));
    EXPECT_EQ(texts[0].font, paintResources().fontX1);
  }
}

TEST(DataRenderer, InitialValueBelowTheMark) {
  RenderDiagram d;
  const Record e = d.data(DK_SIMPLE, {}, 100, 100);
  // Bit 0x40 is what this adds to the status used for the kind marks, and with it the value
  // appears.
  e.setStatus(0x41);
  e.setInitialValue("0x55");
  const RecordingSurface s = drawOne(d.editor, e);
  // Both lookups return a pointer that the next lines dereference, so a missing text must end the
  // test here.
  ASSERT_TRUE(s.findText("=") && s.findText("0x55"));
  EXPECT_EQ((Point{s.findText("=")->x1, s.findText("=")->y1}), (Point{102, 112}));
  EXPECT_EQ((Point{s.findText("0x55")->x1, s.findText("0x55")->y1}), (Point{108, 112}));
}

// With the same status 0x41 as a simple element, generic data draws its initializer text as a
// single multi-line call, line breaks included, and no "=" sign.
TEST(DataRenderer, GenericShowsItsDeclarationWhenTheNameIsHidden) {
  RenderDiagram d;
  const Record e = d.data(DK_GENERIC, {}, 100, 100);
  e.setStatus(0x41);
  e.setInitializerText("int a;\r\nint b;");
  const RecordingSurface s = drawOne(d.editor, e);
  const std::vector<DrawCall> multi = s.of(DrawOp::MultiLineText);
  ASSERT_EQ(multi.size(), 1u);
  EXPECT_EQ(multi[0].text, "int a;\r\nint b;");
  // The box is 12 wide instead of 26, so the text starts 14 further left: 100 + 28 - 14 = 114,
  // which is 2 right of the box edge at 112.
  EXPECT_EQ((Point{multi[0].x1, multi[0].y1}), (Point{100 + 28 - 14, 99}));
  EXPECT_EQ(s.findText("="), nullptr);
}

// A top-level element shows its own label. A structure or array member shows a type name picked by
// its type index, or nothing for a structure with index 0; simple and pointer members show
// nothing, while a generic member keeps its own label.
TEST(DataRenderer, LabelsOfTopLevelElementsAndMembers) {
  struct Case {
    const char* name;
    uint8_t kind;
    bool member;
    uint8_t typeIndex;
    const char* text;  // nullptr: no label
    int32_t x;
  };
  const Case cases[] = {
      {"simple", DK_SIMPLE, false, 1, "v", 128},
      {"generic", DK_GENERIC, false, 1, "v", 114},
      {"structure member", DK_STRUCTURE, true, 2, "MSG", 128},
      {"array member", DK_ARRAY, true, 3, "U16", 128},
      {"template member", DK_STRUCTURE, true, 0, nullptr, 0},
      {"simple member", DK_SIMPLE, true, 1, nullptr, 0},
      {"pointer member", DK_POINTER, true, 1, nullptr, 0},
      {"generic member", DK_GENERIC, true, 1, "v", 114},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RenderDiagram d;
    const Record parent = d.data(DK_STRUCTURE, {}, 300, 300);
    const Record e = d.data(k.kind, k.member ? parent : Record{}, 100, 100);
    e.setLabel("v");
    e.setDataTypeIndex(k.typeIndex);
    // Moves the label to y = 99 + 4 = 103, away from the kind mark at y = 99. The loop below
    // relies on this to tell the two texts apart.
    e.setLabelOffsetY(4);
    const RecordingSurface s = drawOne(d.editor, e);
    std::optional<DrawCall> label;
    for (const DrawCall& c : s.of(DrawOp::Text))
      if (c.y1 == 103) label = c;
    if (!k.text) {
      EXPECT_FALSE(label);
      continue;
    }
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text, k.text);
    EXPECT_EQ(label->x1, k.x);
  }
}

// File and public data get a line to their owner, the other two classes do not. Status 0x25
// differs from 0x21 by bit 0x04, which turns the tag "public" into "extern".
TEST(DataRenderer, OwnerLinesAndTagsOfShareableData) {
  struct Case {
    const char* name;
    uint8_t style, status;
    bool ownerLine;
    const char* tag;
  };
  const Case cases[] = {
      {"shareable permanent", 0x00, 0x21, false, nullptr},
      {"shareable temporary", 0x80, 0x21, false, nullptr},
      {"file", 0x20, 0x21, true, nullptr},
      {"public", 0x40, 0x21, true, "public"},
      {"external public", 0x40, 0x25, true, "extern"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RenderDiagram d;
    const Record n = d.node(300, 107);
    const Record e = d.data(DK_SIMPLE, n, 100, 100);
    e.setElementType(ET_SHARED_DATA);
    e.setStyleFlags(k.style);
    e.setStatus(k.status);
    const RecordingSurface s = drawOne(d.editor, e);
    const std::vector<DrawCall> lines = s.of(DrawOp::Line);
    if (k.ownerLine) {
      ASSERT_EQ(lines.size(), 1u);
      // From the bottom right corner of the box to the leftmost point of the owner's ring: centre
      // 300 less radius 16 gives 284, at the centre's height 107.
      EXPECT_EQ((Rect{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}), (Rect{126, 114, 284, 107}));
    } else {
      EXPECT_TRUE(lines.empty());
    }
    const DrawCall* tag = k.tag ? s.findText(k.tag) : nullptr;
    EXPECT_EQ(tag != nullptr, k.tag != nullptr);
    if (tag) {
      // The tag lines up with the outermost frame, whose left edge is 98, and sits above the box.
      EXPECT_EQ((Point{tag->x1, tag->y1}), (Point{98, 86}));
      EXPECT_EQ(tag->font, paintResources().fontTag);
    }
  }
}

// The status is external so that a tag and a mark would both be due. Only the edit mode changes
// between the two draws: following hides both texts, placing shows them, tag first.
TEST(DataRenderer, NewElementFollowingThePointerShowsNoMarks) {
  RenderDiagram d;
  const Record e = d.data(DK_POINTER, {}, 100, 100);
  e.setStatus(0x25);  // external
  d.editor.edit.pendingElement = e;
  d.editor.edit.editMode = EM_NEW_FOLLOWING;
  EXPECT_TRUE(drawOne(d.editor, e).of(DrawOp::Text).empty());
  d.editor.edit.editMode = EM_NEW_PLACING;
  EXPECT_EQ(drawOne(d.editor, e).texts(), (std::vector<std::string>{"extern", "PTR"}));
}

// Function kind 0 gives the owner line alone; kind 1 adds five strokes after it. The comparison is
// ordered, so the owner line has to be drawn first.
TEST(HardwareRenderer, ArrowIntoTheRingOfANormalFunction) {
  for (uint8_t kind : {0, 1}) {
    SCOPED_TRACE(int(kind));
    RenderDiagram d;
    const Record n = d.node(200, 100);
    const Record h = d.hardware(n, 100, 100);
    h.setFunctionKind(kind);
    const RecordingSurface s = drawOne(d.editor, h);
    std::vector<Rect> lines;
    for (const DrawCall& c : s.of(DrawOp::Line)) lines.push_back({c.x1, c.y1, c.x2, c.y2});
    // The owner line from the box corner to the ring, then the arrow pointing into the
    // ring along the snap onto the owner.
    std::vector<Rect> expected = {{126, 100, 184, 101}};
    if (kind == 1) {
      // Four strokes run on from each other, starting at (184, 101) where the owner line ends; the
      // fifth starts at that point again.
      const std::vector<Rect> arrow = {
          {184, 101, 177, 97}, {177, 97, 171, 109}, {171, 109, 171, 95}, {171, 95, 159, 103}, {184, 101, 177, 101}};
      expected.insert(expected.end(), arrow.begin(), arrow.end());
    }
    EXPECT_EQ(lines, expected);
    const DrawCall* io = s.findText("i/o");
    ASSERT_NE(io, nullptr);
    EXPECT_EQ((Point{io->x1, io->y1}), (Point{102, 110}));
    ASSERT_NE(s.findText("S16"), nullptr);  // the default type, primitive entry 5
    EXPECT_EQ(s.findText("S16")->x1, 102);
  }
}

// Owner, position and function kind match the case above that draws both line and arrow; only the
// element type differs, so that change alone must remove them.
TEST(HardwareRenderer, ShareableHardwareWithoutClassHasNoOwnerLineNorArrow) {
  RenderDiagram d;
  const Record n = d.node(200, 100);
  const Record h = d.hardware(n, 100, 100);
  h.setElementType(ET_SHARED_HARDWARE);
  h.setFunctionKind(1);
  EXPECT_TRUE(drawOne(d.editor, h).of(DrawOp::Line).empty());
}

}  // namespace
}  // namespace zuv::test
