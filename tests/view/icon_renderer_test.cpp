// SPDX-License-Identifier: MIT
// Icons: the exact figure of a new execution icon, the text-file glyphs, the make icon,
// labels and the owner line that turns grey beyond 300 units.
#include <gtest/gtest.h>

#include <vector>

#include "support/render_diagram.h"

namespace zuv::test {
namespace {

// The tests place one icon with RenderDiagram, draw it through drawOne and compare the recorded
// calls with an expected list. callsOf reduces the recording to Call values, and line, text and
// circle build matching values by hand, so a whole figure is checked with one vector comparison,
// drawing order included. Brushes and fonts are not part of a Call; the tests read them from the
// recording by call index, which ties those checks to the order fixed by the expected list.
const Pen kWideWhite{7, kWhite};

struct Call {
  DrawOp op;
  int32_t x1, y1, x2, y2;
  std::string text;
  Pen pen;
  bool operator==(const Call&) const = default;
};

// Lets a failed vector comparison print readable calls; the operation appears as its enum number.
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << int(c.op) << " (" << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << ") '" << c.text
            << "' pen " << c.pen.width << "/" << c.pen.color;
}

// Shapes and texts as (op, box or line or position, text, pen); the pen is left out of
// texts.
std::vector<Call> callsOf(const RecordingSurface& s) {
  std::vector<Call> out;
  for (const DrawCall& c : s.calls) {
    // The second point and the pen are blanked for texts, so that a recorded text equals what
    // text() builds whatever pen happened to be selected.
    const bool text = c.op == DrawOp::Text;
    out.push_back({c.op, c.x1, c.y1, text ? 0 : c.x2, text ? 0 : c.y2, c.text, text ? Pen{} : c.pen});
  }
  return out;
}

Call line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Pen pen = {}) {
  return {DrawOp::Line, x1, y1, x2, y2, "", pen};
}
Call text(int32_t x, int32_t y, const char* t) { return {DrawOp::Text, x, y, 0, 0, t, {}}; }
Call circle(int32_t l, int32_t t, int32_t r, int32_t b, Pen pen = {}) { return {DrawOp::Ellipse, l, t, r, b, "", pen}; }

// The circle spans 100 to 148, so its centre is 124, and the cross reaches 10 to each side of it
// (114 to 134). Both wide white strokes must come before the thin ones, or the second white stroke
// would cut through the first thin one.
TEST(IconRenderer, NewExecutionIcon) {
  RenderDiagram d;
  const Record icon = d.icon(ET_EXEC_ICON, 100, 100);
  const RecordingSurface s = drawOne(d.editor, icon);
  const std::vector<Call> expected = {
      circle(100, 100, 148, 148),
      line(114, 114, 134, 134, kWideWhite),
      line(114, 134, 134, 114, kWideWhite),
      line(114, 114, 134, 134),
      line(114, 134, 134, 114),
      text(114, 102, "win"),
      text(111, 116, "E    ec"),
  };
  EXPECT_EQ(callsOf(s), expected);
  EXPECT_EQ(s.calls[0].brush, Brush::solid(kRed));
  EXPECT_EQ(s.calls[5].font, paintResources().fontTag);
  EXPECT_EQ(s.calls[6].font, paintResources().fontTag);
  // The red fill must not stay selected, or the next closed shape drawn on the surface would be
  // filled with it.
  EXPECT_EQ(s.brush(), Brush::hollow());
}

TEST(IconRenderer, TextFileGlyphs) {
  struct Case {
    const char* name;
    bool owned;
    uint8_t style;
    std::vector<Call> glyph;
  };
  // The first two cases share style 0x0C, so only the owner decides between the two glyphs. The
  // third shows that another style leaves the circle empty. The glyph lists leave out the circle
  // before and the owner line after.
  const Case cases[] = {
      {"letter T", false, 0x0C,
       {line(115, 115, 133, 115, kWideWhite), line(125, 117, 125, 134, kWideWhite), line(115, 115, 133, 115),
        line(124, 116, 124, 134), text(127, 122, "ext"), text(113, 132, "file")}},
      {"#include", true, 0x0C,
       {line(115, 115, 133, 115, kWideWhite), line(115, 125, 133, 125, kWideWhite),
        line(120, 112, 120, 130, kWideWhite), line(130, 112, 130, 130, kWideWhite), line(115, 115, 133, 115),
        line(115, 125, 133, 125), line(119, 112, 119, 130), line(129, 112, 129, 130), text(109, 128, "include")}},
      {"other double-click action", false, 0x14, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    RenderDiagram d;
    const Record owner = d.node(124, 300);
    const Record icon = d.icon(ET_TEXTFILE_ICON, 100, 100, k.owned ? owner : Record{});
    icon.setStyleFlags(k.style);
    const RecordingSurface s = drawOne(d.editor, icon);
    std::vector<Call> calls = callsOf(s);
    // This has to stop the test on failure, because the slice taken below would run past the end
    // of a shorter list.
    ASSERT_GE(calls.size(), 1 + k.glyph.size());
    EXPECT_EQ(calls[0], circle(100, 100, 148, 148));
    EXPECT_EQ(s.calls[0].brush, Brush::solid(rgb(255, 0, 255)));
    EXPECT_EQ(std::vector<Call>(calls.begin() + 1, calls.begin() + 1 + long(k.glyph.size())), k.glyph);
    // Then only the owner line, when there is an owner.
    EXPECT_EQ(calls.size(), 1 + k.glyph.size() + (k.owned ? 1 : 0));
  }
}

TEST(IconRenderer, MakeIcon) {
  RenderDiagram d;
  const Record icon = d.icon(ET_MAKE_ICON, 100, 100);
  const RecordingSurface s = drawOne(d.editor, icon);
  const std::vector<Call> expected = {circle(100, 100, 148, 148), circle(114, 114, 134, 134, kWideWhite),
                                      text(111, 104, "ZUV"), text(106, 116, "MAKE")};
  EXPECT_EQ(callsOf(s), expected);
  // A hollow brush keeps the inner ring, also centred on 124, from painting over the inside of the
  // red or other fill beneath it.
  EXPECT_EQ(s.calls[1].brush, Brush::hollow());
}

TEST(IconRenderer, EraseKeepsThePassBrush) {
  RenderDiagram d;
  const Record icon = d.icon(ET_EXEC_ICON, 100, 100);
  const RecordingSurface s = drawOne(d.editor, icon, REDRAW_ERASE);
  EXPECT_EQ(s.calls[0].brush, Brush::white());
  // Texts take their colour from the text colour and shapes from the pen, so both must be white
  // for the pass to remove the whole icon.
  for (const DrawCall& c : s.calls) EXPECT_EQ(c.op == DrawOp::Text ? c.textColor : c.pen.color, kWhite);
}

TEST(IconRenderer, LabelRightOfTheCircle) {
  struct Case {
    uint8_t status;
    const char* shown;
  };
  // Bit 0x20 shows the label and bit 0x40 the filespec; with both set (0x61) neither is shown.
  for (const Case& k : {Case{0x21, "run me"}, Case{0x41, "make.bat"}, Case{0x61, nullptr}}) {
    SCOPED_TRACE(int(k.status));
    RenderDiagram d;
    const Record icon = d.icon(ET_EXEC_ICON, 100, 100);
    icon.setLabel("run me");
    icon.setFilespec("make.bat");
    icon.setStatus(k.status);
    // The offsets move the label from (150, 116), two units right of the circle, to the expected
    // (152, 115).
    icon.setLabelOffsetX(2), icon.setLabelOffsetY(-1);
    const RecordingSurface s = drawOne(d.editor, icon);
    const std::vector<std::string> texts = s.texts();
    if (!k.shown) {
      // The two remaining texts are the icon's own, "win" and the one below it.
      EXPECT_EQ(texts.size(), 2u);
      continue;
    }
    const DrawCall* label = s.findText(k.shown);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ((Point{label->x1, label->y1}), (Point{152, 115}));
    EXPECT_EQ(label->font, paintResources().fontX1);
  }
}

TEST(IconRenderer, OwnerLineTurnsGreyBeyond300Units) {
  // The icon's circle ends at x = 148; the owner's ring 1 begins 16 left of its centre.
  for (int32_t gap : {300, 301}) {
    // With a gap of 300 the owner's centre is at 464 and its ring starts at 448, so the line runs
    // from 148 to 448 and keeps the default pen. One unit more makes it grey.
    SCOPED_TRACE(gap);
    RenderDiagram d;
    const Record owner = d.node(148 + gap + 16, 124);
    const Record icon = d.icon(ET_EXEC_ICON, 100, 100, owner);
    const RecordingSurface s = drawOne(d.editor, icon);
    const DrawCall& ownerLine = s.calls.back();
    // The expected line borrows the recorded pen, so this check covers only the geometry; the pen
    // has its own check below.
    EXPECT_EQ(callsOf(s).back(), line(148, 124, 148 + gap, 124, ownerLine.pen));
    EXPECT_EQ(ownerLine.pen, gap > 300 ? (Pen{1, kLightGrey}) : Pen{});
  }
}

}  // namespace
}  // namespace zuv::test
