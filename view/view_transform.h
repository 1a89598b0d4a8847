// SPDX-License-Identifier: MIT
// The mapping between world coordinates and window pixels at the diagram's zoom level,
// and its installation at the start of every paint (with the focus rule).
#pragma once

#include <cstdint>

#include "platform/surface.h"

namespace zuv {

struct Editor;
struct ViewState;
class DiagramDatabase;

// The diagram's zoomLevel limited to the range the view supports (a file may hold any
// signed byte).
int viewZoom(const DiagramDatabase& db);

// View units (pixels from the world origin) to world units and back, by shifts: zoomed
// in, world positions are truncated towards minus infinity.
int64_t viewToWorld(int64_t viewUnits, int zoom);
int64_t worldToView(int64_t world, int zoom);

// Window pixel of a world point: world / 2^zoomLevel - (viewLeft, viewTop).
Point worldToDevice(const Editor& editor, int32_t x, int32_t y);
// World point under a client pixel.
Point clientToWorld(const Editor& editor, int32_t clientX, int32_t clientY);

// The surface mapping of the view: factor 2^-zoomLevel, origin (viewLeft, viewTop).
SurfaceMapping viewMapping(const Editor& editor);

// Called by the paint driver once the paint has begun: a pending focus element returns
// the view to normal size and, unless its reference point lies strictly inside the
// view, centres the view on it and asks for a full repaint.
void applyViewMapping(Editor& editor, Surface& surface);

// Two's-complement narrowing: view edges of extreme files wrap instead of overflowing.
inline int32_t wrapToInt32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

// Moves both edges of each axis by the given view units.
void scrollViewBy(ViewState& view, int64_t dx, int64_t dy);

}  // namespace zuv
