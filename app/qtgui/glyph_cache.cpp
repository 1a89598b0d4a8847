// SPDX-License-Identifier: MIT
// Glyph cache of the drawing surface.
#include "app/qtgui/glyph_cache.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

#include "app/qtgui/vector_state.h"
#include "app/qtgui/windows1252.h"

namespace zuv {

// Turns text bytes into runs of lit pixels that the raster can plot without going through Qt
// again. glyphsFor finds or creates the FontGlyphs of a face and size, and its constructor takes
// the font from qtFontFor. makeGlyph paints one byte into a scratch image and reads it back as
// spans relative to the baseline; makeOffsets flattens those spans into buffer offsets for one
// stride.
QFont qtFontFor(FontFace face, int pixelSize) {
  QFont font;
  switch (face) {
    case FontFace::CourierNew:
      font.setFamily(QStringLiteral("Courier New"));
      font.setFixedPitch(true);
      font.setStyleHint(QFont::TypeWriter);
      break;
    case FontFace::Arial:
    case FontFace::ArialBold:
      font.setFamily(QStringLiteral("Arial"));
      font.setStyleHint(QFont::SansSerif);
      break;
    case FontFace::TimesNewRoman:
      font.setFamily(QStringLiteral("Times New Roman"));
      font.setStyleHint(QFont::Serif);
      break;
  }
  font.setWeight(face == FontFace::ArialBold ? QFont::Bold : QFont::Normal);
  font.setPixelSize(std::max(1, pixelSize));
  // Widths are summed byte by byte, so no advance may depend on the neighbouring character.
  font.setKerning(false);
  font.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferOutline));
  return font;
}

FontGlyphs::FontGlyphs(FontFace face, int pixelSize) : font_(qtFontFor(face, pixelSize)) {
  const QFontMetrics metrics(font_);
  ascent_ = metrics.ascent();
  descent_ = metrics.descent();
}

Glyph& FontGlyphs::makeGlyph(unsigned char byte) {
  std::unique_ptr<Glyph>& slot = glyphs_[byte];
  slot = std::make_unique<Glyph>();
  const QChar ch(unicodeFromWindows1252(byte));
  const QFontMetrics metrics(font_);
  slot->advance = metrics.horizontalAdvance(ch);
  // Control bytes and the space only move the pen: they keep their advance and have no spans.
  if (byte < 0x20 || byte == ' ') return *slot;

  // Render into a scratch image with room for overhangs on every side.
  const int margin = font_.pixelSize() + 2;
  const int w = slot->advance + 2 * margin, h = ascent_ + descent_ + 2 * margin;
  QImage scratch(w, h, QImage::Format_RGB32);
  scratch.fill(Qt::black);
  {
    // The painter's scope closes before the pixels are read, so painting has ended by then.
    QPainter p(&scratch);
    p.setFont(font_);
    p.setPen(Qt::white);
    p.drawText(QPointF(margin, margin + ascent_), QString(ch));
  }
  clearUpperVectorState();  // Qt's rendering of the glyph may leave them in use
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
    for (int x = 0; x < w;) {
      if (qRed(row[x]) < 128) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && qRed(row[x]) >= 128) ++x;
      // Both ends are inclusive. With margin 18 and ascent 14, lit pixels 20 to 24 in row 22 give
      // dy -10, x0 2 and x1 6.
      slot->spans.push_back({y - margin - ascent_, start - margin, x - 1 - margin});
    }
  }
  for (const GlyphSpan& s : slot->spans) {
    // minX above maxX means no span has been counted yet; the first one sets all four bounds.
    const bool first = slot->minX > slot->maxX;
    slot->minDy = first ? s.dy : std::min(slot->minDy, s.dy);
    slot->maxDy = first ? s.dy : std::max(slot->maxDy, s.dy);
    slot->minX = first ? s.x0 : std::min(slot->minX, s.x0);
    slot->maxX = first ? s.x1 : std::max(slot->maxX, s.x1);
  }
  return *slot;
}

void Glyph::makeOffsets(int bufferStride) {
  stride = bufferStride;
  offsets.clear();
  // An upper bound on any offset's size, in 64 bits so that it can't overflow itself: rows -12 to
  // 3, x up to 9 and stride 1000 give 13 * 1000 + 9 = 13009.
  const int64_t reach = (int64_t(std::max(-minDy, maxDy)) + 1) * std::abs(int64_t(stride)) +
                        std::max(std::abs(int64_t(minX)), std::abs(int64_t(maxX)));
  offsetsFit = reach < INT32_MAX;
  if (offsetsFit)
    for (const GlyphSpan& s : spans)
      for (int32_t x = s.x0; x <= s.x1; ++x) offsets.push_back(int32_t(int64_t(s.dy) * stride + x));
}

int64_t FontGlyphs::advance(std::string_view text) {
  int64_t total = 0;
  for (char c : text) total += glyph(static_cast<unsigned char>(c)).advance;
  return total;
}

FontGlyphs& glyphsFor(FontFace face, int pixelSize) {
  // The usual sizes by direct index, the rest in a map.
  constexpr int kIndexedSizes = 256;
  static std::array<std::array<std::unique_ptr<FontGlyphs>, kIndexedSizes>, 4> indexed;
  static std::map<std::pair<int, int>, std::unique_ptr<FontGlyphs>> cache;
  const size_t f = size_t(face) & 3;
  // A face outside 0 to 3 is changed by the mask (5 becomes 1), fails this comparison and goes to
  // the map instead of sharing another face's slot.
  if (pixelSize >= 0 && pixelSize < kIndexedSizes && size_t(face) == f) {
    std::unique_ptr<FontGlyphs>& slot = indexed[f][size_t(pixelSize)];
    if (!slot) slot = std::make_unique<FontGlyphs>(face, pixelSize);
    return *slot;
  }
  // Looked up before inserting: a repaint's bands look up sizes from several threads.
  const std::pair<int, int> key{int(face), pixelSize};
  if (auto found = cache.find(key); found != cache.end()) return *found->second;
  // Entries are never removed and sit behind pointers, so returned references stay good as the map
  // grows.
  return *cache.emplace(key, std::make_unique<FontGlyphs>(face, pixelSize)).first->second;
}

}  // namespace zuv
