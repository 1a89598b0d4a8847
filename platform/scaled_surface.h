// A surface that draws on another one at a device scale (a high-resolution screen's device
// pixels per logical pixel): every mapping set on it reaches the target multiplied by the
// scale, so the picture has the scale's resolution while its callers keep working in the
// logical pixels of the view.
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace zuv {

class ScaledSurface : public Surface {
 public:
  // Device pixels per logical pixel: numerator / denominator, both positive.
  ScaledSurface(Surface& target, int64_t numerator, int64_t denominator);

  // The scale of a device pixel ratio, in quarters (1.25 is 5/4, 2 is 2/1); at least 1.
  struct Scale {
    int64_t numerator = 1, denominator = 1;
    bool isOne() const { return numerator == denominator; }
  };
  static Scale fromDevicePixelRatio(double ratio);

  Pen selectPen(const Pen& pen) override { return target_.selectPen(pen); }
  Brush selectBrush(const Brush& brush) override { return target_.selectBrush(brush); }
  Font selectFont(const Font& font) override { return target_.selectFont(font); }
  Color setTextColor(Color color) override { return target_.setTextColor(color); }
  TextBackground setTextBackground(TextBackground mode) override { return target_.setTextBackground(mode); }
  Color setBackgroundColor(Color color) override { return target_.setBackgroundColor(color); }
  Pen pen() const override { return target_.pen(); }
  Brush brush() const override { return target_.brush(); }
  Font font() const override { return target_.font(); }
  Color textColor() const override { return target_.textColor(); }

  void setMapping(const SurfaceMapping& mapping) override;
  SurfaceMapping mapping() const override { return logical_; }

  void ellipse(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.ellipse(l, t, r, b); }
  void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.rectangle(l, t, r, b); }
  void moveTo(int32_t x, int32_t y) override { target_.moveTo(x, y); }
  void lineTo(int32_t x, int32_t y) override { target_.lineTo(x, y); }
  void bezier(const std::array<Point, 7>& points) override { target_.bezier(points); }
  void text(int32_t x, int32_t y, std::string_view s) override { target_.text(x, y, s); }
  void multiLineText(int32_t x, int32_t y, std::string_view s, TextAlign align) override {
    target_.multiLineText(x, y, s, align);
  }
  Size measureMultiLineText(std::string_view s) override { return target_.measureMultiLineText(s); }
  void invertEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.invertEllipse(l, t, r, b); }
  void invertRectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.invertRectangle(l, t, r, b); }
  // The frame strip is not scaled: its positions are frame pixels.
  void frameText(int32_t x, int32_t y, std::string_view s, const FrameTextStyle& style) override {
    target_.frameText(x, y, s, style);
  }
  void beginBatch() override { target_.beginBatch(); }
  void endBatch() override { target_.endBatch(); }

 private:
  Surface& target_;
  int64_t numerator_, denominator_;
  SurfaceMapping logical_;
};

}  // namespace zuv
