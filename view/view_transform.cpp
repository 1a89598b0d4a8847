// SPDX-License-Identifier: MIT
// World-to-window mapping of the view.
#include "view/view_transform.h"

#include <algorithm>

#include "session/editor.h"
#include "session/repaint.h"

namespace zuv {

// Converts between world units, view units and window pixels. The zoom level is the binary
// logarithm of world units per view unit, so a positive level shrinks the picture; the view origin
// is then subtracted to reach a window pixel or added to leave one. The paint's surface mapping is
// built from the same zoom and origin as the point conversions, so drawing and pointer positions
// agree.
int viewZoom(const DiagramDatabase& db) { return std::clamp<int>(db.zoomLevel(), kMinZoomLevel, kMaxZoomLevel); }

int64_t viewToWorld(int64_t viewUnits, int zoom) {
  if (zoom > 0) return viewUnits * (int64_t(1) << zoom);
  // An arithmetic shift rounds down on both sides of zero: at zoom -1, 5 gives 2 and -5 gives -3.
  if (zoom < 0) return viewUnits >> -zoom;
  return viewUnits;
}

int64_t worldToView(int64_t world, int zoom) {
  if (zoom > 0) return world >> zoom;
  if (zoom < 0) return world * (int64_t(1) << -zoom);
  return world;
}

Point worldToDevice(const Editor& editor, int32_t x, int32_t y) {
  const int z = viewZoom(editor.db);
  // At zoom 2 with viewLeft 4, world x 100 becomes view unit 25 and window pixel 21.
  return {int32_t(worldToView(x, z) - editor.view.viewLeft), int32_t(worldToView(y, z) - editor.view.viewTop)};
}

Point clientToWorld(const Editor& editor, int32_t clientX, int32_t clientY) {
  const int z = viewZoom(editor.db);
  return {int32_t(viewToWorld(int64_t(clientX) + editor.view.viewLeft, z)),
          int32_t(viewToWorld(int64_t(clientY) + editor.view.viewTop, z))};
}

SurfaceMapping viewMapping(const Editor& editor) {
  const int z = viewZoom(editor.db);
  SurfaceMapping m;
  if (z > 0) m.denominator = int64_t(1) << z;
  if (z < 0) m.numerator = int64_t(1) << -z;
  m.originX = editor.view.viewLeft;
  m.originY = editor.view.viewTop;
  return m;
}

void scrollViewBy(ViewState& v, int64_t dx, int64_t dy) {
  v.viewLeft = wrapToInt32(int64_t(v.viewLeft) + dx);
  v.viewRight = wrapToInt32(int64_t(v.viewRight) + dx);
  v.viewTop = wrapToInt32(int64_t(v.viewTop) + dy);
  v.viewBottom = wrapToInt32(int64_t(v.viewBottom) + dy);
}

void applyViewMapping(Editor& editor, Surface& surface) {
  ViewState& v = editor.view;
  Record focus = v.focusElement ? editor.db.resolveLink(v.focusElement.link()) : Record{};
  // Must come before the mapping is built, which reads the zoom level from the database.
  if (focus) editor.db.setZoomLevel(0);
  surface.setMapping(viewMapping(editor));
  if (!focus || viewZoom(editor.db) != 0) return;
  const int64_t x = focus.centerX(), y = focus.centerY();
  // At zoom 0 world and view units are equal, so the element's centre can be compared with the
  // edges directly. A centre exactly on an edge counts as outside.
  if (v.viewLeft < x && x < v.viewRight && v.viewTop < y && y < v.viewBottom) return;
  const int64_t hw = (int64_t(v.viewRight) - v.viewLeft) >> 1, hh = (int64_t(v.viewBottom) - v.viewTop) >> 1;
  v.viewLeft = wrapToInt32(x - hw);
  v.viewRight = wrapToInt32(x + hw);
  v.viewTop = wrapToInt32(y - hh);
  v.viewBottom = wrapToInt32(y + hh);
  drawInFullOnNextPaint(editor);
  // The origin has just moved, so the mapping installed above no longer matches it.
  surface.setMapping(viewMapping(editor));
}

}  // namespace zuv
