// SPDX-License-Identifier: MIT
// The recording surface of the renderer tests.
#include "support/recording_surface.h"

#include <algorithm>
#include <utility>

namespace zuv::test {

// Drawing settings live as current state: each select or set call swaps in the new value and
// returns the previous one, so a caller can put it back later. A drawing call takes a snapshot of
// that state through base(), adds its own geometry or text and appends the result to calls. Later
// setting changes therefore leave earlier entries untouched. The query methods at the end scan
// calls in drawing order.
Pen RecordingSurface::selectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush RecordingSurface::selectBrush(const Brush& brush) { return std::exchange(brush_, brush); }
Font RecordingSurface::selectFont(const Font& font) { return std::exchange(font_, font); }
Color RecordingSurface::setTextColor(Color color) { return std::exchange(textColor_, color); }
TextBackground RecordingSurface::setTextBackground(TextBackground mode) { return std::exchange(background_, mode); }
Color RecordingSurface::setBackgroundColor(Color color) { return std::exchange(backgroundColor_, color); }

// The background colour is not part of the snapshot, so tests see the background mode but not its
// colour.
DrawCall RecordingSurface::base(DrawOp op) const {
  DrawCall c;
  c.op = op;
  c.pen = pen_;
  c.brush = brush_;
  c.font = font_;
  c.textColor = textColor_;
  c.background = background_;
  return c;
}

namespace {
// Corners are stored exactly as passed, without sorting or clipping.
DrawCall withBox(DrawCall c, int32_t l, int32_t t, int32_t r, int32_t b) {
  c.x1 = l;
  c.y1 = t;
  c.x2 = r;
  c.y2 = b;
  return c;
}
}  // namespace

void RecordingSurface::ellipse(int32_t l, int32_t t, int32_t r, int32_t b) {
  calls.push_back(withBox(base(DrawOp::Ellipse), l, t, r, b));
}
void RecordingSurface::rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
  calls.push_back(withBox(base(DrawOp::Rectangle), l, t, r, b));
}
void RecordingSurface::moveTo(int32_t x, int32_t y) { current_ = {x, y}; }
void RecordingSurface::lineTo(int32_t x, int32_t y) {
  calls.push_back(withBox(base(DrawOp::Line), current_.x, current_.y, x, y));
  // The end becomes the next start: moveTo(0, 0), lineTo(10, 0), lineTo(10, 5) records (0, 0)-(10,
  // 0) and (10, 0)-(10, 5).
  current_ = {x, y};
}
void RecordingSurface::bezier(const std::array<Point, 7>& points) {
  DrawCall c = base(DrawOp::Bezier);
  // The curve lives in points alone; x1 to y2 stay 0.
  c.points.assign(points.begin(), points.end());
  calls.push_back(std::move(c));
}
void RecordingSurface::text(int32_t x, int32_t y, std::string_view text) {
  DrawCall c = withBox(base(DrawOp::Text), x, y, 0, 0);
  // An owned copy, since the viewed characters may be gone when the test reads the call.
  c.text = std::string(text);
  calls.push_back(std::move(c));
}
void RecordingSurface::multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) {
  DrawCall c = withBox(base(DrawOp::MultiLineText), x, y, 0, 0);
  c.text = std::string(text);
  c.align = align;
  calls.push_back(std::move(c));
}
Size RecordingSurface::measureMultiLineText(std::string_view text) {
  // Counting starts at one line, so empty text measures zero wide and one font height high. With
  // height 16, "ab\r\ncde" has a longest line of 3 and 2 lines, giving {24, 32}.
  int32_t lines = 1, longest = 0, current = 0;
  for (char ch : text) {
    if (ch == '\n') {
      ++lines;
      current = 0;
    } else if (ch != '\r') {
      // Updated per character, so a last line without a newline counts too.
      longest = std::max(longest, ++current);
    }
  }
  return {longest * (font_.height / 2), lines * font_.height};
}
void RecordingSurface::invertEllipse(int32_t l, int32_t t, int32_t r, int32_t b) {
  calls.push_back(withBox(base(DrawOp::InvertEllipse), l, t, r, b));
}
void RecordingSurface::invertRectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
  calls.push_back(withBox(base(DrawOp::InvertRectangle), l, t, r, b));
}
void RecordingSurface::frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) {
  DrawCall c = withBox(base(DrawOp::FrameText), x, y, 0, 0);
  c.text = std::string(text);
  c.frameStyle = style;
  calls.push_back(std::move(c));
}

std::vector<DrawCall> RecordingSurface::of(DrawOp op) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingSurface::texts() const {
  std::vector<std::string> out;
  for (const DrawCall& c : calls)
    if (c.op == DrawOp::Text) out.push_back(c.text);
  return out;
}

// The pointer refers into calls, so further drawing or clear() can leave it dangling.
const DrawCall* RecordingSurface::findText(std::string_view text) const {
  for (const DrawCall& c : calls)
    if (c.op == DrawOp::Text && c.text == text) return &c;
  return nullptr;
}

}  // namespace zuv::test
