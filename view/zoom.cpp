// SPDX-License-Identifier: MIT
// The zoom commands.
#include "view/zoom.h"

#include "session/editor.h"
#include "session/repaint.h"
#include "view/view_transform.h"

namespace zuv {

// Zooming in lowers the level; at the minimum it returns without a repaint.
void zoomIn(Editor& editor) {
  if (editor.db.zoomLevel() <= kMinZoomLevel) return;
  editor.db.setZoomLevel(int8_t(editor.db.zoomLevel() - 1));
  requestFullRepaint(editor, true);
}

void zoomOut(Editor& editor) {
  if (editor.db.zoomLevel() >= kMaxZoomLevel) return;
  // The sum is an int, so it is narrowed back to int8_t.
  editor.db.setZoomLevel(int8_t(editor.db.zoomLevel() + 1));
  requestFullRepaint(editor, true);
}

// Requests the repaint even when the level is already 0.
void zoomNormal(Editor& editor) {
  editor.db.setZoomLevel(0);
  requestFullRepaint(editor, true);
}

}  // namespace zuv
