// SPDX-License-Identifier: MIT
// Comments, conditions and actions: the marks on either side of the node, texts beside
// them, colour by ring level, white-space bands and lines to the ring.
#include <gtest/gtest.h>

#include <vector>

#include "support/render_diagram.h"

namespace zuv::test {
namespace {

struct Mark {
  int32_t x, y;
  std::string text;
  bool operator==(const Mark&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Mark& m) { return os << m.text << "@" << m.x << "," << m.y; }

std::vector<Mark> marksOf(const RecordingSurface& s) {
  std::vector<Mark> out;
  for (const DrawCall& c : s.of(DrawOp::Text)) {
    EXPECT_EQ(c.font, paintResources().fontX15);
    out.push_back({c.x1, c.y1, c.text});
  }
  return out;
}

// A one-ring node centred on (200, 200): its left edge is 184. Elements at x = 220 lie
// right of it (box right edge R = 224), at x = 170 left of it (R = 174).
TEST(RingElementRenderer, MarksOnEitherSideOfTheNode) {
  struct Case {
    const char* name;
    bool action;
    uint8_t kind;  // condition kind, or 1 for "!!" of an action
    int32_t x;
    std::vector<int32_t> xs;
    char glyph;
  };
  const Case cases[] = {
      {"? right", false, 1, 220, {223, 224}, '?'},
      {"? left", false, 1, 170, {161, 162}, '?'},
      {"?? right", false, 2, 220, {222, 221, 226, 225}, '?'},
      {"?? left", false, 2, 170, {160, 159, 164, 163}, '?'},
      {"! right", true, 0, 220, {224, 225}, '!'},
      {"! left", true, 0, 170, {162, 163}, '!'},
      {"!! right", true, 1, 220, {224, 223, 228, 227}, '!'},
      {"!! left", true, 1, 170, {162, 161, 166, 165}, '!'},
      {"no kind", false, 0, 220, {}, '?'},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RenderDiagram d;
    const Record n = d.node(200, 200);
    const Record e = k.action ? d.action(n, 1, k.x, 198, k.kind == 1) : d.condition(n, 1, k.x, 198, k.kind);
    std::vector<Mark> expected;
    for (int32_t x : k.xs) expected.push_back({x, 190, std::string(1, k.glyph)});
    EXPECT_EQ(marksOf(drawOne(d.editor, e)), expected);
  }
}

TEST(RingElementRenderer, TextIsRightAlignedLeftOfTheNode) {
  struct Case {
    const char* name;
    bool action;
    int32_t x;
    int32_t textX;
    TextAlign align;
  };
  // Anchors: condition centre + 12, action centre + 10; on the left the text ends 23
  // (condition) or 22 (action) units left of the anchor. Offsets (3, 2) move the anchor.
  const Case cases[] = {
      {"condition right", false, 220, 222 + 12 + 3, TextAlign::Left},
      {"condition left", false, 170, 172 + 12 + 3 - 23, TextAlign::Right},
      {"action right", true, 220, 222 + 10 + 3, TextAlign::Left},
      {"action left", true, 170, 172 + 10 + 3 - 22, TextAlign::Right},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RenderDiagram d;
    const Record n = d.node(200, 200);
    const Record e = k.action ? d.action(n, 1, k.x, 198, false, "go();\r\nstop();")
                              : d.condition(n, 1, k.x, 198, 2, "go();\r\nstop();");
    e.setLabelOffsetX(3), e.setLabelOffsetY(2);
    const std::vector<DrawCall> texts = drawOne(d.editor, e).of(DrawOp::MultiLineText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "go();\r\nstop();");
    EXPECT_EQ((Point{texts[0].x1, texts[0].y1}), (Point{k.textX, 200 - 9 + 2}));
    EXPECT_EQ(texts[0].align, k.align);
  }
}

TEST(RingElementRenderer, OuterRingsOfAConcentricNodeCountForTheSide) {
  // Three rings 8 apart reach 16 units further left than ring 1: the left edge is 168,
  // so an element whose box ends at 174 is right of the node. A missing ring step gets
  // the default 8 before the side is decided.
  RenderDiagram d;
  const Record n = d.node(200, 200, 3);
  n.setRingRadiusStep(0);
  const Record e = d.condition(n, 1, 170, 198, 1);
  EXPECT_EQ(marksOf(drawOne(d.editor, e)).front().x, 173);
  EXPECT_EQ(n.ringRadiusStep(), 8);
}

TEST(RingElementRenderer, ColourOfTheRingLevelIsStored) {
  RenderDiagram d;
  d.db.setDisplayPrefs(0x01);
  const Record n = d.node(200, 200, 3);
  const Record e = d.action(n, 2, 230, 198, false);
  const RecordingSurface s = drawOne(d.editor, e);
  EXPECT_EQ(e.flowLevel(), 1);
  const std::vector<DrawCall> dots = s.of(DrawOp::Ellipse);
  ASSERT_EQ(dots.size(), 1u);
  EXPECT_EQ(dots[0].pen.color, kRed);
  // The line to ring 2 (radius 24) in the same colour, and the pen restored afterwards.
  const std::vector<DrawCall> lines = s.of(DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ((std::array{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}), (std::array{232, 200, 224, 200}));
  EXPECT_EQ(lines[0].pen.color, kRed);
  EXPECT_EQ(s.pen(), Pen{});
}

TEST(RingElementRenderer, WhiteSpaceBandReachesTheNextRingOut) {
  for (uint8_t ring : {1, 2, 3}) {
    SCOPED_TRACE(int(ring));
    RenderDiagram d;
    d.db.setDisplayPrefs(0x02);
    const Record n = d.node(200, 200, 3);
    const Record e = d.condition(n, ring, 240, 198, 1);
    const std::vector<DrawCall> lines = drawOne(d.editor, e).of(DrawOp::Line);
    if (ring == 3) {
      ASSERT_EQ(lines.size(), 1u);  // only the line to its ring: no band on the outermost
      continue;
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen, (Pen{7, kWhite}));
    EXPECT_EQ((std::array{lines[0].x1, lines[0].y1, lines[0].x2, lines[0].y2}),
              (std::array{242, 200, 200 + 16 + 8 * ring, 200}));
    EXPECT_EQ(lines[1].x2, 200 + 16 + 8 * (ring - 1));
  }
}

TEST(CommentRenderer, TextOverSeveralLinesAndTheLineToItsOwner) {
  RenderDiagram d;
  const Record n = d.node(200, 200, 1, 0x08);  // a grow-down totem pole: hint ring 1
  const Record c = d.comment(300, 150, "a & b\r\nsecond line", n);
  c.setStatus(0x21);
  c.setLabelOffsetX(-4);
  const RecordingSurface s = drawOne(d.editor, c);
  const std::vector<DrawCall> texts = s.of(DrawOp::MultiLineText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "a & b\r\nsecond line");
  EXPECT_EQ((Point{texts[0].x1, texts[0].y1}), (Point{302 + 2 - 4, 152 - 11}));
  const std::vector<DrawCall> lines = s.of(DrawOp::Line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ((Point{lines[0].x1, lines[0].y1}), (Point{302, 152}));
}

TEST(CommentRenderer, EraseWipesTheHighlightAndHighlightInvertsIt) {
  RenderDiagram d;
  const Record c = d.comment(100, 100, "");
  const std::vector<DrawCall> erased = drawOne(d.editor, c, REDRAW_ERASE).of(DrawOp::Ellipse);
  ASSERT_EQ(erased.size(), 2u);
  EXPECT_EQ((std::array{erased[1].x1, erased[1].y1, erased[1].x2, erased[1].y2}), (std::array{94, 94, 110, 110}));
  c.setMarkFlags(0x80);
  const std::vector<DrawCall> inverted = drawOne(d.editor, c).of(DrawOp::InvertEllipse);
  ASSERT_EQ(inverted.size(), 1u);
  EXPECT_EQ((std::array{inverted[0].x1, inverted[0].y1, inverted[0].x2, inverted[0].y2}),
            (std::array{95, 95, 109, 109}));
}

}  // namespace
}  // namespace zuv::test
