// SPDX-License-Identifier: MIT
// A one-page PDF picture written to a device as it is drawn. Qt's PDF writer keeps the
// page's whole content in memory and compresses it, at its default level on one thread,
// only when the page ends; this painter takes the calls the painter surface makes and
// writes the page's content compressed as it goes, and once the page is done the glyphs its
// texts drew, from their own fonts (so labels stay selectable text in the same glyphs).
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QSize>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;
class QPainterPath;

namespace zuv {

class PdfPainter {
 public:
  // A page of `size` pixels at 96 to the inch.
  PdfPainter(QIODevice& out, QSize size, const QString& title);
  ~PdfPainter();
  PdfPainter(const PdfPainter&) = delete;
  PdfPainter& operator=(const PdfPainter&) = delete;

  // Writes the fonts, the page and the cross-reference table; false when any write failed.
  bool end();

  void setRenderHint(QPainter::RenderHint, bool = true) {}
  void setPen(const QPen& pen) { pen_ = pen; }
  void setPen(const QColor& color) { pen_ = QPen(color.isValid() ? color : QColor(Qt::black)); }
  void setPen(Qt::PenStyle style) { pen_ = QPen(style); }
  void setBrush(const QBrush& brush) { brush_ = brush; }
  void setBrush(Qt::BrushStyle style) { brush_ = QBrush(style); }
  void setFont(const QFont& font);
  const QFont& font() const { return font_; }

  void drawEllipse(const QRectF& rect);
  void drawRect(const QRectF& rect);
  void drawLine(const QPointF& from, const QPointF& to);
  void drawPath(const QPainterPath& path);
  void drawText(const QPointF& at, const QString& text);
  void fillRect(const QRectF& rect, const QColor& color);

 private:
  struct EmbeddedFont;
  struct Glyphs {
    QRawFont font;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions;  // of each glyph's origin, in pixels
    QString text;                    // the characters, one a glyph, when they map so
  };

  // Sets the colours, pen and transparency the next shape needs; answers the operator
  // that paints it (fill, stroke, both), or empty when it paints nothing.
  const char* paintOperator(bool fill, bool stroke);
  void setFillColor(const QColor& color);
  void setAlpha(double fill, double stroke);
  void ellipsePath(const QRectF& rect);
  void dot(const QPointF& at);
  // The glyphs of a text line at a baseline point as Qt lays them out.
  std::vector<Glyphs> layOut(const QPointF& at, const QString& text);
  EmbeddedFont& fontFor(const QRawFont& font);
  void number(double v);
  void point(const QPointF& p);
  void op(const char* text);
  void flushContent(bool finish);
  void writeRaw(std::string_view bytes);
  int pageHeight() const;
  int newObject();
  void beginObject(int id);
  void writeStream(int id, const std::string& dictionary, const std::string& data);

  QIODevice& out_;
  QSize size_;
  QString title_;
  QImage device_;  // never painted on: the 96 pixels to the inch fonts are resolved for
  QFont deviceFont_, font_;
  QPen pen_;
  QBrush brush_;

  std::string content_;  // not yet compressed
  struct Deflater;
  std::unique_ptr<Deflater> deflater_;
  uint64_t written_ = 0;
  std::vector<uint64_t> offsets_;  // of each object, by number - 1
  bool failed_ = false;
  bool ended_ = false;

  // What the content stream has set.
  QColor strokeColor_, fillColor_;
  double lineWidth_ = -1;
  int cap_ = -1, join_ = -1;
  std::pair<double, double> alpha_{1, 1};
  std::map<std::pair<double, double>, std::string> alphaStates_;

  std::vector<std::unique_ptr<EmbeddedFont>> fonts_;
  // The printable ASCII glyphs and advances of each font used, when one font of its own
  // draws them all.
  struct AsciiGlyphs {
    QFont key;
    bool own = false;
    QRawFont font;
    quint32 glyphs[128] = {};
    double advances[128] = {};
  };
  const AsciiGlyphs& asciiGlyphs();
  std::vector<std::unique_ptr<AsciiGlyphs>> ascii_;
};

}  // namespace zuv
