// SPDX-License-Identifier: MIT
// The repaint requests: redraw states, redraw lists and the host's invalidation.
#include "session/repaint.h"

#include "session/editor.h"

namespace zuv {

void requestFullRepaint(Editor& editor, bool erase) {
  editor.host.invalidate(erase);
  editor.redraw.redrawState = REDRAW_FULL;
}

void drawInFullOnNextPaint(Editor& editor) { editor.redraw.redrawState = REDRAW_FULL; }

void scheduleErase(Editor& editor, Record element) {
  if (!element) return;
  editor.redraw.eraseList.add(element);
  editor.host.invalidate(false);
}

void scheduleDraw(Editor& editor, Record element) {
  if (!element) return;
  editor.redraw.drawList.add(element);
}

void requestDrawPass(Editor& editor) {
  editor.host.invalidate(false);
  editor.redraw.redrawState = REDRAW_DRAW;
}

void erasePassNow(Editor& editor) {
  editor.host.invalidate(false);
  editor.redraw.redrawState = REDRAW_ERASE;
  editor.host.paintNow();
}

void repaintMainWindowNow(Editor& editor, bool erase) {
  const int32_t savedX = editor.edit.pointerX, savedY = editor.edit.pointerY;
  requestFullRepaint(editor, erase);
  editor.host.paintNow();
  editor.edit.pointerX = savedX;
  editor.edit.pointerY = savedY;
}

}  // namespace zuv
