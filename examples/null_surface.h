// SPDX-License-Identifier: MIT
// A drawing surface that keeps the drawing state and draws nothing: painting the examples
// on it lets the renderers store what they derive (fills, levels, wire ends) before a save.
#pragma once

#include "platform/surface.h"

namespace zuv::examples {

// Each select or set call for a pen, brush, font, colour or text background stores the new value
// and returns the one it replaced, so a caller can put the old state back afterwards. The getters
// read the same fields, so code that asks for the current pen or mapping gets what was last set.
// The drawing calls drop their arguments and leave this state alone.
class NullSurface : public Surface {
 public:
  Pen selectPen(const Pen& pen) override { return swap(pen_, pen); }
  Brush selectBrush(const Brush& brush) override { return swap(brush_, brush); }
  Font selectFont(const Font& font) override { return swap(font_, font); }
  Color setTextColor(Color color) override { return swap(textColor_, color); }
  TextBackground setTextBackground(TextBackground mode) override { return swap(background_, mode); }
  Color setBackgroundColor(Color color) override { return swap(backgroundColor_, color); }
  Pen pen() const override { return pen_; }
  Brush brush() const override { return brush_; }
  Font font() const override { return font_; }
  Color textColor() const override { return textColor_; }
  // Unlike the select calls this returns nothing: a caller that wants the old mapping back must
  // read mapping() first.
  void setMapping(const SurfaceMapping& mapping) override { mapping_ = mapping; }
  SurfaceMapping mapping() const override { return mapping_; }

  void ellipse(int32_t, int32_t, int32_t, int32_t) override {}
  void rectangle(int32_t, int32_t, int32_t, int32_t) override {}
  void moveTo(int32_t, int32_t) override {}
  void lineTo(int32_t, int32_t) override {}
  void bezier(const std::array<Point, 7>&) override {}
  void text(int32_t, int32_t, std::string_view) override {}
  void multiLineText(int32_t, int32_t, std::string_view, TextAlign) override {}
  // The result is the same whatever the text, so no layout derived from it depends on the text's
  // length or font.
  Size measureMultiLineText(std::string_view) override { return {}; }
  void invertEllipse(int32_t, int32_t, int32_t, int32_t) override {}
  void invertRectangle(int32_t, int32_t, int32_t, int32_t) override {}
  void frameText(int32_t, int32_t, std::string_view, const FrameTextStyle&) override {}

 private:
  template <typename T>
  static T swap(T& field, const T& value) {
    // The old value must be copied before the assignment overwrites it: on a fresh surface,
    // setTextColor(kWhite) returns kBlack and leaves kWhite in textColor_.
    T old = field;
    field = value;
    return old;
  }

  Pen pen_;
  Brush brush_;
  Font font_;
  Color textColor_ = kBlack, backgroundColor_ = kWhite;
  TextBackground background_ = TextBackground::Opaque;
  SurfaceMapping mapping_;
};

}  // namespace zuv::examples
