// SPDX-License-Identifier: MIT
// The 2-D drawing surface the renderers draw on: pens, brushes, fonts, the view mapping,
// shapes, texts, region inversion and the window-frame strip. Implemented on Qt by
// app/qtgui (QtSurface) and by a recording fake in tests.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace zuv {

// A colour as stored in element records: red in the low byte, then green, then blue.
// The top byte is ignored by every surface.
using Color = uint32_t;

constexpr Color rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return Color(red) | (Color(green) << 8) | (Color(blue) << 16);
}
inline constexpr Color kBlack = rgb(0, 0, 0);
inline constexpr Color kWhite = rgb(255, 255, 255);
inline constexpr Color kRed = rgb(255, 0, 0);
inline constexpr Color kLightGrey = rgb(192, 192, 192);

// A solid pen; the width is in world units (scaled by the mapping, never below one pixel).
struct Pen {
  int32_t width = 1;
  Color color = kBlack;
  bool operator==(const Pen&) const = default;
};

enum class BrushStyle : uint8_t { Solid, Hollow };

// Shapes are filled with the brush: a solid colour, or nothing (hollow).
struct Brush {
  BrushStyle style = BrushStyle::Solid;
  Color color = kWhite;
  static constexpr Brush solid(Color c) { return {BrushStyle::Solid, c}; }
  static constexpr Brush white() { return {BrushStyle::Solid, kWhite}; }
  static constexpr Brush hollow() { return {BrushStyle::Hollow, kBlack}; }
  bool operator==(const Brush&) const = default;
};

// The four faces the diagrams use. "Arial Bold" is the bold weight of Arial.
enum class FontFace : uint8_t { CourierNew, Arial, ArialBold, TimesNewRoman };

// A font by face and character height (world units, scaled by the mapping).
struct Font {
  FontFace face = FontFace::Arial;
  int32_t height = 16;
  bool fixedPitch = false;
  bool operator==(const Font&) const = default;
};

// Whether text cells are filled with the background colour first.
enum class TextBackground : uint8_t { Transparent, Opaque };

enum class TextAlign : uint8_t { Left, Right };

struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  int32_t width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// World to device: device = floor(world * numerator / denominator) - origin, the same
// factor on both axes (isotropic). The view uses 2^-zoomLevel as the factor and the
// scroll origin (viewLeft, viewTop) as the origin; printing installs its own factor.
struct SurfaceMapping {
  int64_t numerator = 1, denominator = 1;
  int64_t originX = 0, originY = 0;
  bool operator==(const SurfaceMapping&) const = default;
};

// Style of a text drawn in the window frame (menu-bar row): always "Times New Roman" of
// height 12 pixels, at unmapped frame positions measured from the window's outer corner.
struct FrameTextStyle {
  Color color = kBlack;
  TextBackground background = TextBackground::Transparent;
  Color backgroundColor = kWhite;
};

// A box of the picture's own (device) pixels: columns left..right-1, rows top..bottom-1.
struct PictureBox {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  int64_t area() const { return empty() ? 0 : (right - left) * (bottom - top); }
  // The smallest box holding both.
  PictureBox united(const PictureBox& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom)};
  }
  bool operator==(const PictureBox&) const = default;
};

// A few boxes of a picture's pixels, merged as they come: where the picture may need a
// repaint. A box that meets or nearly touches one kept, without their union covering much
// more than the two, is merged into it; once kMaxBoxes are kept, a new one is merged into
// the box it grows least.
class PictureRegion {
 public:
  static constexpr size_t kMaxBoxes = 32;
  PictureRegion() = default;
  explicit PictureRegion(const PictureBox& box) { add(box); }

  void add(const PictureBox& box) {
    if (box.empty()) return;
    bounds_ = bounds_.united(box);
    for (size_t i = 0; i < count_; ++i) {
      if (near(boxes_[i], box)) {
        boxes_[i] = boxes_[i].united(box);
        absorbInto(i);
        return;
      }
    }
    if (count_ < kMaxBoxes) {
      boxes_[count_++] = box;
      return;
    }
    size_t best = 0;
    int64_t growth = INT64_MAX;
    for (size_t i = 0; i < count_; ++i) {
      const int64_t g = boxes_[i].united(box).area() - boxes_[i].area();
      if (g < growth) growth = g, best = i;
    }
    boxes_[best] = boxes_[best].united(box);
    absorbInto(best);
  }
  void add(const PictureRegion& other) {
    for (size_t i = 0; i < other.count_; ++i) add(other.boxes_[i]);
  }
  bool empty() const { return count_ == 0; }
  // The boxes' areas added up (an upper bound of the pixels covered).
  int64_t area() const {
    int64_t a = 0;
    for (size_t i = 0; i < count_; ++i) a += boxes_[i].area();
    return a;
  }
  bool meets(const PictureBox& b) const {
    if (!intersects(bounds_, b)) return false;
    for (size_t i = 0; i < count_; ++i)
      if (intersects(boxes_[i], b)) return true;
    return false;
  }
  std::span<const PictureBox> boxes() const { return {boxes_.data(), count_}; }
  const PictureBox& bounds() const { return bounds_; }

 private:
  static bool intersects(const PictureBox& a, const PictureBox& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
  }
  // Two boxes that meet or nearly touch, whose union is hardly larger than the two: the
  // pieces of a diagonal line stay apart.
  static bool near(const PictureBox& a, const PictureBox& b) {
    constexpr int64_t kGap = 8, kSlack = 1024;
    return a.left < b.right + kGap && b.left < a.right + kGap && a.top < b.bottom + kGap && b.top < a.bottom + kGap &&
           a.united(b).area() <= a.area() + b.area() + kSlack;
  }
  // Box i grew: the boxes it now meets are merged into it, until none is left.
  void absorbInto(size_t i) {
    for (bool merged = true; merged;) {
      merged = false;
      for (size_t j = 0; j < count_; ++j) {
        if (j == i || !near(boxes_[i], boxes_[j])) continue;
        boxes_[i] = boxes_[i].united(boxes_[j]);
        boxes_[j] = boxes_[--count_];
        if (i == count_) i = j;
        merged = true;
        break;
      }
    }
  }
  std::array<PictureBox, kMaxBoxes> boxes_{};
  size_t count_ = 0;
  PictureBox bounds_;
};

// The drawing surface. Coordinates of shapes and texts are world coordinates, mapped by
// the current mapping; boxes are (left, top, right, bottom) with right and bottom just
// outside the shape. Every select returns the previous value so it can be restored; the
// guards below do that automatically.
class Surface {
 public:
  virtual ~Surface() = default;

  // Drawing state.
  virtual Pen selectPen(const Pen& pen) = 0;
  virtual Brush selectBrush(const Brush& brush) = 0;
  virtual Font selectFont(const Font& font) = 0;
  virtual Color setTextColor(Color color) = 0;
  virtual TextBackground setTextBackground(TextBackground mode) = 0;
  // Colour of opaque text cells.
  virtual Color setBackgroundColor(Color color) = 0;
  virtual Pen pen() const = 0;
  virtual Brush brush() const = 0;
  virtual Font font() const = 0;
  virtual Color textColor() const = 0;

  virtual void setMapping(const SurfaceMapping& mapping) = 0;
  virtual SurfaceMapping mapping() const = 0;

  // Shapes: outlined with the pen, filled with the brush.
  virtual void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  // Lines with the pen from the current position, which lineTo moves to its end.
  virtual void moveTo(int32_t x, int32_t y) = 0;
  virtual void lineTo(int32_t x, int32_t y) = 0;
  // Two cubic segments (p0..p3) and (p3..p6) with the pen.
  virtual void bezier(const std::array<Point, 7>& points) = 0;

  // Texts are Windows-1252 bytes. (x, y) is the top-left of the first text cell.
  virtual void text(int32_t x, int32_t y, std::string_view text) = 0;
  // Lines broken only at line breaks (CR LF or LF), no wrapping, "&" shown as it is. For
  // TextAlign::Right, x is the right edge each line ends at.
  virtual void multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) = 0;
  // Extent of a multi-line text in the current font, in world units.
  virtual Size measureMultiLineText(std::string_view text) = 0;

  // Replace every pixel of the region by its colour complement; twice restores it.
  virtual void invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
  virtual void invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;

  // The window-frame strip (file name, pointer read-out): unmapped positions from the
  // window's outer top-left corner. A surface without a strip ignores these.
  virtual void frameText(int32_t x, int32_t y, std::string_view text, const FrameTextStyle& style) = 0;

  // The drawing between these two (a full repaint) may be kept by the surface and done at
  // the end, for example on several threads; the pixels are the same. Batches do not nest.
  virtual void beginBatch() {}
  virtual void endBatch() {}

  // Repainting a part of a picture that persists between paints. pictureSize: the picture's
  // pixels; drawnRegion: what this surface has written so far (nullopt: it cannot tell); a
  // surface that tells must also honour repaintOnly, which clears the region to white and
  // keeps everything drawn after it inside the region, exactly as the pixels of drawing the
  // whole picture there (false: not done, the picture is as it was).
  virtual std::optional<PictureBox> pictureSize() const { return std::nullopt; }
  virtual std::optional<PictureRegion> drawnRegion() const { return std::nullopt; }
  virtual bool repaintOnly(const PictureRegion& /*region*/) { return false; }
};

// A batch for a scope.
class BatchGuard {
 public:
  explicit BatchGuard(Surface& s) : s_(s) { s_.beginBatch(); }
  ~BatchGuard() { s_.endBatch(); }
  BatchGuard(const BatchGuard&) = delete;
  BatchGuard& operator=(const BatchGuard&) = delete;

 private:
  Surface& s_;
};

// Selects a pen, brush or font for a scope and restores the previous one at its end.
class PenGuard {
 public:
  PenGuard(Surface& s, const Pen& pen) : s_(s), old_(s.selectPen(pen)) {}
  ~PenGuard() { s_.selectPen(old_); }
  PenGuard(const PenGuard&) = delete;
  PenGuard& operator=(const PenGuard&) = delete;
  const Pen& previous() const { return old_; }

 private:
  Surface& s_;
  Pen old_;
};

class BrushGuard {
 public:
  BrushGuard(Surface& s, const Brush& brush) : s_(s), old_(s.selectBrush(brush)) {}
  ~BrushGuard() { s_.selectBrush(old_); }
  BrushGuard(const BrushGuard&) = delete;
  BrushGuard& operator=(const BrushGuard&) = delete;

 private:
  Surface& s_;
  Brush old_;
};

class FontGuard {
 public:
  FontGuard(Surface& s, const Font& font) : s_(s), old_(s.selectFont(font)) {}
  ~FontGuard() { s_.selectFont(old_); }
  FontGuard(const FontGuard&) = delete;
  FontGuard& operator=(const FontGuard&) = delete;

 private:
  Surface& s_;
  Font old_;
};

// Remembers the current pen and restores it at the end of the scope (for code that
// selects several pens in turn).
class PenRestorer {
 public:
  explicit PenRestorer(Surface& s) : s_(s), old_(s.pen()) {}
  ~PenRestorer() { s_.selectPen(old_); }
  PenRestorer(const PenRestorer&) = delete;
  PenRestorer& operator=(const PenRestorer&) = delete;
  const Pen& saved() const { return old_; }

 private:
  Surface& s_;
  Pen old_;
};

// Text colour and background mode for a scope.
class TextStyleGuard {
 public:
  TextStyleGuard(Surface& s, Color color, TextBackground mode)
      : s_(s), oldColor_(s.setTextColor(color)), oldMode_(s.setTextBackground(mode)) {}
  ~TextStyleGuard() {
    s_.setTextColor(oldColor_);
    s_.setTextBackground(oldMode_);
  }
  TextStyleGuard(const TextStyleGuard&) = delete;
  TextStyleGuard& operator=(const TextStyleGuard&) = delete;

 private:
  Surface& s_;
  Color oldColor_;
  TextBackground oldMode_;
};

}  // namespace zuv
