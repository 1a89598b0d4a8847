// SPDX-License-Identifier: MIT
// A surface that passes every call on to another one; surfaces that change a few calls
// (a device scale, measuring what is drawn) derive from it and override just those.
#pragma once

#include "platform/surface.h"

namespace zuv {

// Relays drawing, state changes and queries to one target surface and keeps no drawing state
// itself, so what a query returns is the target's own answer. A derived class overrides the calls
// it alters and reaches the wrapped surface through target(). Each call is relayed separately:
// overriding lineTo changes nothing about rectangle, which still goes straight to the target.
class ForwardingSurface : public Surface {
 public:
  explicit ForwardingSurface(Surface& target) : target_(target) {}

  // The return value is the target's, so a caller that keeps it to restore later works the same
  // through any number of wrappers.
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

  void setMapping(const SurfaceMapping& mapping) override { target_.setMapping(mapping); }
  SurfaceMapping mapping() const override { return target_.mapping(); }

  // Coordinates pass unscaled. A derived class that doubles them would turn ellipse(10, 20, 30,
  // 40) into target().ellipse(20, 40, 60, 80), and has to do likewise in every other call that
  // takes positions.
  void ellipse(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.ellipse(l, t, r, b); }
  void rectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.rectangle(l, t, r, b); }
  void moveTo(int32_t x, int32_t y) override { target_.moveTo(x, y); }
  void lineTo(int32_t x, int32_t y) override { target_.lineTo(x, y); }
  void bezier(const std::array<Point, 7>& points) override { target_.bezier(points); }
  void text(int32_t x, int32_t y, std::string_view s) override { target_.text(x, y, s); }
  void multiLineText(int32_t x, int32_t y, std::string_view s, TextAlign align) override {
    target_.multiLineText(x, y, s, align);
  }
  // The size comes back in the target's units; an override that scales positions must convert this
  // result the opposite way.
  Size measureMultiLineText(std::string_view s) override { return target_.measureMultiLineText(s); }
  void invertEllipse(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.invertEllipse(l, t, r, b); }
  void invertRectangle(int32_t l, int32_t t, int32_t r, int32_t b) override { target_.invertRectangle(l, t, r, b); }
  void frameText(int32_t x, int32_t y, std::string_view s, const FrameTextStyle& style) override {
    target_.frameText(x, y, s, style);
  }
  void beginBatch() override { target_.beginBatch(); }
  void endBatch() override { target_.endBatch(); }
  std::optional<PictureBox> pictureSize() const override { return target_.pictureSize(); }
  std::optional<PictureRegion> drawnRegion() const override { return target_.drawnRegion(); }
  bool repaintOnly(const PictureRegion& region) override { return target_.repaintOnly(region); }

 protected:
  // Const, yet it gives a mutable surface, so const overrides can use it too.
  Surface& target() const { return target_; }

 private:
  // Not owned: the target must outlive this object, and the reference cannot be pointed at another
  // surface later.
  Surface& target_;
};

}  // namespace zuv
