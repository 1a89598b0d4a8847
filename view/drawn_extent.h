// SPDX-License-Identifier: MIT
// The world rectangle that a diagram's elements cover when drawn: every shape, line, curve
// and text (measured in its font), so that a picture fitted to it shows labels and
// comments whole; and the view that shows it.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/surface.h"

namespace zuv {

struct Editor;

struct WorldBox {
  int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
  bool empty() const { return left > right; }
  void add(int64_t x, int64_t y);
  void add(int64_t l, int64_t t, int64_t r, int64_t b) {
    add(l, t);
    add(r, b);
  }
};

// Full repaints on a scratch surface until the renderers ask for no follow-up paint (a
// bounded number of times): the records then hold settled levels and end points, and a
// picture drawn next is drawn once, so highlights are inverted once.
void settleDrawing(Editor& editor, Surface& scratch);

// Draws every element in use (not the world's border and axes) onto a surface that
// measures; `metrics` is a real surface that measures the texts in their fonts.
WorldBox drawnExtent(Editor& editor, Surface& metrics);

// Fitting: the largest picture chosen before zooming out, the blank border around the
// drawing, and the largest side a fitted picture gets (a diagram spread wider than that at
// the smallest zoom is shown around its middle).
inline constexpr int kFitWidth = 2400, kFitHeight = 1800, kFitMargin = 24, kFitMaxSide = 8192;

struct FittedView {
  int zoom = 0;
  int32_t originX = 0, originY = 0;  // scroll origin, view units
  int width = 0, height = 0;         // picture size, pixels
  bool cut = false;                  // the drawing is larger than kFitMaxSide a side
};

// The view that shows the extent whole with the border around it: at the zoom given, else
// the first from Normal size outwards at which it fits (kFitWidth x kFitHeight, or the size
// given less the border); in the size given, else the extent's own (at most kFitMaxSide a
// side), centred. nullopt for an empty extent.
std::optional<FittedView> fitView(const WorldBox& box, std::optional<int> zoom, std::optional<Size> size);

}  // namespace zuv
