// SPDX-License-Identifier: MIT
// Glyphs of the four diagram faces at each pixel size, rendered once without antialiasing
// and kept as pixel runs, so texts are drawn by span fills like every other shape.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <QFont>

#include "platform/surface.h"

namespace zuv {

struct GlyphSpan {
  int32_t dy;      // row relative to the baseline
  int32_t x0, x1;  // columns relative to the pen position, inclusive
};

struct Glyph {
  int32_t advance = 0;
  std::vector<GlyphSpan> spans;
  // Extent of the spans: rows minDy..maxDy, columns minX..maxX (empty when minX > maxX).
  int32_t minDy = 0, maxDy = -1, minX = 0, maxX = -1;
  // The spans' pixels as offsets from the pen position in a buffer of one stride; nullptr
  // when an offset would not fit 32 bits.
  int stride = -1;
  bool offsetsFit = false;
  std::vector<int32_t> offsets;
  const std::vector<int32_t>* offsetsFor(int bufferStride) {
    if (stride != bufferStride) makeOffsets(bufferStride);
    return offsetsFit ? &offsets : nullptr;
  }
  void makeOffsets(int bufferStride);
};

// One face at one pixel size; glyphs of Windows-1252 bytes are made on first use.
class FontGlyphs {
 public:
  FontGlyphs(FontFace face, int pixelSize);
  int ascent() const { return ascent_; }
  int cellHeight() const { return ascent_ + descent_; }
  Glyph& glyph(unsigned char byte) {
    if (Glyph* g = glyphs_[byte].get()) return *g;
    return makeGlyph(byte);
  }
  // Total advance of a Windows-1252 text.
  int64_t advance(std::string_view text);

 private:
  Glyph& makeGlyph(unsigned char byte);

  QFont font_;
  int ascent_ = 0, descent_ = 0;
  std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The Qt font standing in for a face: Liberation fonts are found under the Windows
// names; "Arial Bold" is Arial with bold weight.
QFont qtFontFor(FontFace face, int pixelSize);

// The glyph set of a face and size, cached for the life of the process (one UI thread).
FontGlyphs& glyphsFor(FontFace face, int pixelSize);

}  // namespace zuv
