// SPDX-License-Identifier: MIT
// What a draw operation gets: the editor, the surface, the pass being drawn, the shared
// fonts and pens, and the conventions every renderer follows (erase pass, element in
// motion, highlight inversion and focus flash, owner lines, limited texts).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "database/diagram_database.h"
#include "platform/surface.h"

namespace zuv {

struct Editor;
class CallGraphIndex;
class CloneWireIndex;

// The fonts and pens shared by all renderers; sizes are world units.
struct PaintResources {
  Font fontX1{FontFace::CourierNew, 11, true};
  Font fontX15{FontFace::Arial, 16, false};
  Font fontX2{FontFace::ArialBold, 24, false};
  Font fontX4{FontFace::ArialBold, 48, false};
  Font fontTag{FontFace::TimesNewRoman, 12, false};
  Pen penGrid{1, kLightGrey};
  Pen penWideWhite{7, kWhite};
  // Colour-coded rings and wires by execution level: black, red, blue, magenta, cyan,
  // green, olive, light grey.
  std::array<Pen, 8> ringPens{{{1, rgb(0, 0, 0)},
                               {1, rgb(255, 0, 0)},
                               {1, rgb(0, 0, 255)},
                               {1, rgb(255, 0, 255)},
                               {1, rgb(0, 255, 255)},
                               {1, rgb(0, 255, 0)},
                               {1, rgb(192, 192, 0)},
                               {1, rgb(192, 192, 192)}}};

  // The element font chosen by status bits 3-4 (x1, x1.5, x2, x4).
  const Font& elementFont(uint8_t status) const;
  // The pen of execution level `level` (taken mod 8).
  const Pen& ringPen(unsigned level) const { return ringPens[level & 7]; }
};

const PaintResources& paintResources();

// The region a renderer inverts for a highlight.
struct HighlightRegion {
  enum class Shape : uint8_t { Ellipse, Rectangle };
  Shape shape = Shape::Ellipse;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  static HighlightRegion ellipse(int32_t l, int32_t t, int32_t r, int32_t b) { return {Shape::Ellipse, l, t, r, b}; }
  static HighlightRegion rectangle(int32_t l, int32_t t, int32_t r, int32_t b) {
    return {Shape::Rectangle, l, t, r, b};
  }
};

// One paint (or one printed page): built by the paint driver and by printing, handed to
// every draw operation.
struct PaintContext {
  PaintContext(Editor& e, Surface& s, int passValue);
  ~PaintContext();
  PaintContext(const PaintContext&) = delete;
  PaintContext& operator=(const PaintContext&) = delete;

  Editor& editor;
  Surface& surface;
  // The pass drawn (REDRAW_ERASE, REDRAW_DRAW or REDRAW_FULL; printing draws as full).
  int pass;
  const PaintResources& res;

  DiagramDatabase& db() const;
  bool erasePass() const;
  // The edit mode as it applies to this element: the placing modes (EM_NEW_FOLLOWING,
  // EM_NEW_PLACING) apply only to the pending element; any other element sees EM_IDLE.
  int editModeFor(Record element) const;
  // The element is the pending element while it follows the pointer or is being placed.
  bool inMotion(Record element) const;
  // The display preferences of the diagram header.
  bool colorCodedRings() const;
  bool whiteSpace() const;

  // Wires of the diagram indexed by the elements at their ends, built at the first use in
  // this paint (the clone markers need it).
  const CloneWireIndex& wireIndex();
  // The upward walks of the level propagation, built at the first use in this paint;
  // callGraphChanged() builds them again at the next use; wireStepChanged(w) after a change
  // to a wire they may follow (a cycle mark, an end ring number becoming or ceasing to be 1)
  // does so only when the change can alter them, and says whether it can.
  const CallGraphIndex& callGraph();
  void callGraphChanged();
  bool wireStepChanged(Record wire);

  // A node's execution level was changed in this paint.
  bool levelsChanged = false;
  // Set by wireStepChanged when the walks may have changed.
  bool walksMayHaveChanged = false;

 private:
  std::unique_ptr<CloneWireIndex> wireIndex_;
  std::unique_ptr<CallGraphIndex> callGraph_;
};

// The highlight rule, applied once per draw after the element's body: the focus element
// is flashed (and forgotten), a highlighted element is inverted (unless highlights are
// being cleared on this paint, which clears its mark), and the selected element is
// inverted.
void applyHighlightRule(PaintContext& ctx, Record element, const HighlightRegion& region);

// Draws at most maxChars characters of text (stopping at a NUL) at (x, y), top-left of
// the text; an empty text draws nothing.
void drawTextLimited(Surface& surface, int32_t x, int32_t y, std::string_view text, size_t maxChars);

// Snaps (x, y) onto an element through its snap operation; returns the ring number.
int snapOnto(Editor& editor, Record element, int32_t& x, int32_t& y);

// The two ends of an owner line: P, the element's centre snapped onto the owner (with the
// given ring hint), and Q, a copy of P snapped back onto the element.
struct OwnerLine {
  Point onOwner;    // P
  Point onElement;  // Q
};
OwnerLine snapOwnerLine(PaintContext& ctx, Record element, Record owner, int ringHint);

// Draws the line from Q to P; outside the erase pass, with the grid pen when the ends
// are more than 300 units apart on either axis and greyWhenLong is set.
void drawOwnerLine(PaintContext& ctx, const OwnerLine& line, bool greyWhenLong);

// The owner is a node whose rings are stacked (a non-zero ring step): owner lines then
// snap to its ring 1.
bool isSteppedNode(Record owner);

}  // namespace zuv
