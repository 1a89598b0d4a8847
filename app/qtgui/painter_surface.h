// SPDX-License-Identifier: MIT
// The drawing surface on a QPainter, for vector output (PDF, SVG): the same world mapping,
// pens, brushes, fonts and texts as the canvas surface, issued as shapes, curves and
// text so the picture can be scaled to any size. On the SVG and PDF painters, which take the
// same calls and write the drawing as it goes, it is the SVG and the PDF surface.
#pragma once

#include <QPainter>

#include "app/qtgui/pdf_painter.h"
#include "app/qtgui/svg_painter.h"
#include "platform/surface.h"

namespace zuv {

// Shapes keep the boxes' convention (right and bottom edges just outside): outlines run
// through the centres of the edge pixels. A painter device without pixels cannot invert
// colours, so an inverted region is shown as a translucent dark overlay. There is no
// window frame: frame texts are ignored. The painter must outlive the surface.
template <typename Painter>
class BasicPainterSurface : public Surface {
 public:
  explicit BasicPainterSurface(Painter& painter);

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
  void setMapping(const SurfaceMapping& mapping) override;
  SurfaceMapping mapping() const override { return mapping_; }

  void ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void moveTo(int32_t x, int32_t y) override;
  void lineTo(int32_t x, int32_t y) override;
  void bezier(const std::array<Point, 7>& points) override;
  void text(int32_t x, int32_t y, std::string_view text) override;
  void multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) override;
  Size measureMultiLineText(std::string_view text) override;
  void invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
  void frameText(int32_t, int32_t, std::string_view, const FrameTextStyle&) override {}

 private:
  double scale() const;
  QPointF map(int64_t x, int64_t y) const;
  // The rectangle through the centres of a box's edge pixels.
  QRectF outlineRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const;
  void applyPenAndBrush();
  // The current font at its mapped pixel size; false when it maps below a pixel.
  bool applyFont();
  void drawTextLine(QPointF topLeft, std::string_view text);

  Painter& painter_;
  Pen pen_;
  Brush brush_ = Brush::white();
  Font font_{FontFace::Arial, 16, false};
  Color textColor_ = kBlack;
  Color backgroundColor_ = kWhite;
  TextBackground background_ = TextBackground::Opaque;
  SurfaceMapping mapping_;
  Point current_;
};

using PainterSurface = BasicPainterSurface<QPainter>;
using SvgSurface = BasicPainterSurface<SvgPainter>;
using PdfSurface = BasicPainterSurface<PdfPainter>;
extern template class BasicPainterSurface<QPainter>;
extern template class BasicPainterSurface<SvgPainter>;
extern template class BasicPainterSurface<PdfPainter>;

}  // namespace zuv
