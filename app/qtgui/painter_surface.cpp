// SPDX-License-Identifier: MIT
// The drawing surface on a QPainter.
#include "app/qtgui/painter_surface.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <utility>

#include "app/qtgui/glyph_cache.h"
#include "platform/text_lines.h"
#include "app/qtgui/windows1252.h"

namespace zuv {

namespace {

// Draws the Surface calls on any painter with QPainter's calls. The select and set methods only
// store state and return the old value; each shape or text then maps its world coordinates, hands
// the stored state to the painter and draws. Since texts and inversions change the painter's own
// pen or brush, a shape has to apply both anew. Colours hold red in the lowest byte: 0x0000FF is
// pure red.
QColor qColorOf(Color c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

const QColor kInvertOverlay(0, 0, 0, 112);

}  // namespace

template <typename Painter>
BasicPainterSurface<Painter>::BasicPainterSurface(Painter& painter) : painter_(painter) {
  painter_.setRenderHint(QPainter::Antialiasing, true);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
}

template <typename Painter>
Pen BasicPainterSurface<Painter>::selectPen(const Pen& pen) {
  return std::exchange(pen_, pen);
}
template <typename Painter>
Brush BasicPainterSurface<Painter>::selectBrush(const Brush& brush) {
  return std::exchange(brush_, brush);
}
template <typename Painter>
Font BasicPainterSurface<Painter>::selectFont(const Font& font) {
  return std::exchange(font_, font);
}
template <typename Painter>
Color BasicPainterSurface<Painter>::setTextColor(Color color) {
  return std::exchange(textColor_, color);
}
template <typename Painter>
TextBackground BasicPainterSurface<Painter>::setTextBackground(TextBackground mode) {
  return std::exchange(background_, mode);
}
template <typename Painter>
Color BasicPainterSurface<Painter>::setBackgroundColor(Color color) {
  return std::exchange(backgroundColor_, color);
}

template <typename Painter>
void BasicPainterSurface<Painter>::setMapping(const SurfaceMapping& mapping) {
  mapping_ = mapping;
  // A zero denominator would divide by zero in scale(), and a zero or negative scale would
  // collapse or mirror the picture. Either falls back to 1:1, while the origin is kept.
  if (mapping_.numerator <= 0 || mapping_.denominator <= 0) mapping_.numerator = mapping_.denominator = 1;
}

template <typename Painter>
double BasicPainterSurface<Painter>::scale() const {
  return double(mapping_.numerator) / double(mapping_.denominator);
}

template <typename Painter>
QPointF BasicPainterSurface<Painter>::map(int64_t x, int64_t y) const {
  // The origin is subtracted after scaling, so it counts in device pixels: x = 100 at scale 1/2
  // with origin 10 lands at 40.
  return {double(x) * scale() - double(mapping_.originX), double(y) * scale() - double(mapping_.originY)};
}

template <typename Painter>
QRectF BasicPainterSurface<Painter>::outlineRect(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
  const QPointF a = map(left, top), b = map(right, bottom);
  // Corners given in reverse order are sorted first, so that the half pixel goes inwards on each
  // side: a box from 10 to 20 is outlined from 10.5 to 19.5.
  return QRectF(a, b).normalized().adjusted(0.5, 0.5, -0.5, -0.5);
}

template <typename Painter>
void BasicPainterSurface<Painter>::applyPenAndBrush() {
  // At least one pixel, so thin lines do not vanish when zoomed out: width 1 at scale 1/4 rounds
  // to 0 and is drawn as 1.
  const double width = std::clamp(std::round(double(pen_.width) * scale()), 1.0, 4096.0);
  QPen pen(qColorOf(pen_.color), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter_.setPen(pen);
  painter_.setBrush(brush_.style == BrushStyle::Solid ? QBrush(qColorOf(brush_.color)) : QBrush(Qt::NoBrush));
}

template <typename Painter>
void BasicPainterSurface<Painter>::ellipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  applyPenAndBrush();
  painter_.drawEllipse(outlineRect(left, top, right, bottom));
}

template <typename Painter>
void BasicPainterSurface<Painter>::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  applyPenAndBrush();
  painter_.drawRect(outlineRect(left, top, right, bottom));
}

template <typename Painter>
void BasicPainterSurface<Painter>::moveTo(int32_t x, int32_t y) {
  // Kept in world coordinates and mapped only in lineTo(), so the mapping in force when the line
  // is drawn applies to both ends.
  current_ = {x, y};
}

template <typename Painter>
void BasicPainterSurface<Painter>::lineTo(int32_t x, int32_t y) {
  applyPenAndBrush();
  const QPointF half(0.5, 0.5);
  painter_.drawLine(map(current_.x, current_.y) + half, map(x, y) + half);
  current_ = {x, y};
}

template <typename Painter>
void BasicPainterSurface<Painter>::bezier(const std::array<Point, 7>& p) {
  applyPenAndBrush();
  // The selected brush was just set; without this the open curve would be filled as an area.
  painter_.setBrush(Qt::NoBrush);
  const QPointF half(0.5, 0.5);
  auto at = [&](size_t i) { return map(p[i].x, p[i].y) + half; };
  QPainterPath path(at(0));
  // The seven points make two cubic curves that share p[3]: each takes two control points and an
  // end point.
  path.cubicTo(at(1), at(2), at(3));
  path.cubicTo(at(4), at(5), at(6));
  painter_.drawPath(path);
}

template <typename Painter>
bool BasicPainterSurface<Painter>::applyFont() {
  const double pixels = std::round(double(font_.height) * scale());
  // Callers draw nothing and measure an empty size in this case: height 16 at scale 1/40 gives
  // 0.4, which rounds to 0.
  if (pixels < 1) return false;
  QFont font = qtFontFor(font_.face, int(std::min(pixels, 2048.0)));
  font.setStyleStrategy(QFont::PreferOutline);
  painter_.setFont(font);
  return true;
}

template <typename Painter>
void BasicPainterSurface<Painter>::drawTextLine(QPointF topLeft, std::string_view text) {
  if (text.empty()) return;
  const QString s = fromWindows1252(text);
  const QFontMetricsF metrics(painter_.font());
  // The background goes first, or it would cover the text. It spans the line's advance and full
  // height.
  if (background_ == TextBackground::Opaque)
    painter_.fillRect(QRectF(topLeft, QSizeF(metrics.horizontalAdvance(s), metrics.height())),
                      qColorOf(backgroundColor_));
  painter_.setPen(qColorOf(textColor_));
  // drawText() wants the baseline, the callers give the top left corner; the ascent lies between
  // them.
  painter_.drawText(topLeft + QPointF(0, metrics.ascent()), s);
}

template <typename Painter>
void BasicPainterSurface<Painter>::text(int32_t x, int32_t y, std::string_view text) {
  if (text.empty() || !applyFont()) return;
  drawTextLine(map(x, y), text);
}

template <typename Painter>
void BasicPainterSurface<Painter>::multiLineText(int32_t x, int32_t y, std::string_view text, TextAlign align) {
  if (!applyFont()) return;
  const QFontMetricsF metrics(painter_.font());
  QPointF at = map(x, y);
  forEachTextLine(text, [&](std::string_view line) {
    // For right alignment x is the right edge, so each line is measured and moved left by its own
    // width.
    const double shift = align == TextAlign::Right ? metrics.horizontalAdvance(fromWindows1252(line)) : 0;
    drawTextLine(at - QPointF(shift, 0), line);
    // Empty lines draw nothing but still move down by one line.
    at.ry() += metrics.height();
  });
}

template <typename Painter>
Size BasicPainterSurface<Painter>::measureMultiLineText(std::string_view text) {
  if (!applyFont()) return {};
  const QFontMetricsF metrics(painter_.font());
  double width = 0, height = 0;
  forEachTextLine(text, [&](std::string_view line) {
    width = std::max(width, metrics.horizontalAdvance(fromWindows1252(line)));
    height += metrics.height();
  });
  // Rounded up in world units so that the text fits the answer: 10 pixels at scale 3 become 4
  // units, not 3. The clamp keeps the conversion to int32_t within range.
  auto toWorld = [&](double v) { return int32_t(std::clamp(std::ceil(v / scale()), 0.0, double(INT32_MAX))); };
  return {toWorld(width), toWorld(height)};
}

template <typename Painter>
void BasicPainterSurface<Painter>::invertEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The whole box is covered, without the half pixel inset of outlined shapes.
  const QRectF r = QRectF(map(left, top), map(right, bottom)).normalized();
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(kInvertOverlay);
  painter_.drawEllipse(r);
}

template <typename Painter>
void BasicPainterSurface<Painter>::invertRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  painter_.fillRect(QRectF(map(left, top), map(right, bottom)).normalized(), kInvertOverlay);
}

// The method bodies are only in this file and the header declares these instances extern, so
// another painter type needs a line in both places.
template class BasicPainterSurface<QPainter>;
template class BasicPainterSurface<SvgPainter>;
template class BasicPainterSurface<PdfPainter>;

}  // namespace zuv
