// SPDX-License-Identifier: MIT
// A Surface for tests: records every drawing call with its world coordinates and the pen,
// brush, font and text colour in effect, so renderer tests can assert what was drawn.
#pragma once

#include <string>
#include <vector>

#include "platform/surface.h"

namespace zuv::test {

enum class DrawOp {
  Ellipse,
  Rectangle,
  Line,  // from (x1, y1) to (x2, y2); moveTo alone records nothing
  Bezier,
  Text,
  MultiLineText,
  InvertEllipse,
  InvertRectangle,
  FrameText,
};

struct DrawCall {
  DrawOp op = DrawOp::Ellipse;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // box, line ends, or text position in x1, y1
  std::vector<Point> points;              // Bezier
  std::string text;
  TextAlign align = TextAlign::Left;
  Pen pen;
  Brush brush;
  Font font;
  Color textColor = kBlack;
  TextBackground background = TextBackground::Opaque;
  FrameTextStyle frameStyle;  // FrameText
};

class RecordingSurface : public Surface {
 public:
  Pen selectPen(const Pen& pen) override;
  Brush selectBrush(const Brush& brush) override;
  Font selectFont(const Font& font) override;
  Color setTextColor(Color color) override;
  TextBackground setTextBackground(TextBackground mode) override;
  Color setBackgroundColor(Color color) override;
  Pen pen() const override { return pen_; }
  Brush brush() const override { return brush_; }
  Font font() const override { return font_; }
  Color textColor() const override { return textColor_; }
  void setMapping(const SurfaceMapping& mapping) override { mapping_ = mapping; }
  SurfaceMapping mapping() const override { return mapping_; }

  void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void bezier(const std::array<Point, 7>& points) override;
  void text(int32_t x, int32_t y, std::string_view text) override;
  void multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) override;
  // Characters are as wide as half the font height, lines as high as the font.
  Size measureMultiLineText(std::string_view text) override;
  void invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) override;

  std::vector<DrawCall> calls;

  // The recorded calls of one kind, in order.
  std::vector<DrawCall> of(DrawOp op) const;
  // The texts drawn (Text calls), in order.
  std::vector<std::string> texts() const;
  // The first Text call with this text, or nullptr.
  const DrawCall* findText(std::string_view text) const;
  void clear() { calls.clear(); }

 private:
  DrawCall base(DrawOp op) const;

  Pen pen_;
  Brush brush_ = Brush::white();
  Font font_{FontFace::Arial, 16, false};
  Color textColor_ = kBlack;
  Color backgroundColor_ = kWhite;
  TextBackground background_ = TextBackground::Opaque;
  SurfaceMapping mapping_;
  Point current_;
};

}  // namespace zuv::test
