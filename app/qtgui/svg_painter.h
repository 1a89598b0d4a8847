// SPDX-License-Identifier: MIT
// An SVG drawing written to a device as it is drawn. Qt's SVG generator keeps the whole
// document in memory (as UTF-16 text) and writes it only when painting ends; this painter
// takes the calls the painter surface makes, with QPainter's rules for when the state
// changes, and writes the text that QSvgGenerator writes for them, byte for byte, a
// buffer at a time.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSvgGenerator>
#include <memory>
#include <string>

class QIODevice;
class QPainterPath;

namespace zuv {

// Appends a number as QTextStream writes a double (six significant digits, no trailing
// zeros, an exponent below 1e-4 and from 1e6 on).
void appendSvgNumber(std::string& out, double value);

class SvgPainter {
 public:
  // Writes the header at once: the document's size in millimetres at 96 pixels to the inch,
  // its view box and title.
  SvgPainter(QIODevice& out, QSize size, const QString& title);
  ~SvgPainter();
  SvgPainter(const SvgPainter&) = delete;
  SvgPainter& operator=(const SvgPainter&) = delete;

  // Writes the end of the document; false when any write to the device failed.
  bool end();

  void setRenderHint(QPainter::RenderHint, bool = true) { dirty_ = true; }
  void setPen(const QPen& pen);
  void setPen(const QColor& color) { setPen(QPen(color.isValid() ? color : QColor(Qt::black))); }
  void setPen(Qt::PenStyle style) { setPen(QPen(style)); }
  void setBrush(const QBrush& brush);
  void setBrush(Qt::BrushStyle style);
  void setFont(const QFont& font);
  const QFont& font() const { return font_; }

  void drawEllipse(const QRectF& rect);
  void drawRect(const QRectF& rect);
  void drawLine(const QPointF& from, const QPointF& to);
  void drawPath(const QPainterPath& path);
  void drawText(const QPointF& at, const QString& text);
  void fillRect(const QRectF& rect, const QColor& color);

 private:
  // QPainter shares one brush for "no brush"; any other brush set is a new one, so setting
  // it marks the state changed even when it equals the brush in use.
  struct Brush {
    bool solid = false;
    QColor color;
  };

  // A new group with the whole state when it changed since the last drawing.
  void syncState();
  void writeGroup();
  void appendColor(const QColor& color, const char* name, const char* opacityName);
  void appendFont(const QFont& font);
  void appendEllipse(const QRectF& rect);
  void appendRect(const QRectF& rect);
  // A text of printable ASCII in the font's own glyphs, as QSvgGenerator writes it.
  bool appendSimpleText(const QPointF& at, const QString& text);
  // Any other text, by Qt's own generator: several elements where Qt splits it.
  void appendTextThroughQt(const QPointF& at, const QString& text);
  void appendPoint(const QPointF& at);
  void flushIfFull();
  void flush();

  QIODevice& out_;
  QSvgGenerator device_;  // never painted on: the resolution fonts are resolved for
  std::string buffer_;
  QPen pen_;
  Brush brush_;
  QFont deviceFont_, font_;
  bool dirty_ = true;
  bool groupOpen_ = false;
  bool failed_ = false;
  bool ended_ = false;
  // Printable ASCII characters the last font checked draws with its own glyphs.
  QFont asciiFont_;
  bool asciiFontChecked_ = false;
  bool asciiInFont_[128] = {};
};

}  // namespace zuv
