// SPDX-License-Identifier: MIT
// The repaint requests: redraw states, redraw lists and the host's invalidation.
#include "session/repaint.h"

#include "session/editor.h"

namespace zuv {

void requestFullRepaint(Editor& editor, bool erase) {
  editor.host.invalidate(erase);
  editor.redraw.redrawState = REDRAW_FULL;
  // Drawn on a cleared picture, the repaint is exact: the end of the message asks for no
  // second one.
  if (erase) editor.redraw.exactRepaintPending = true;
}

void drawInFullOnNextPaint(Editor& editor) { editor.redraw.redrawState = REDRAW_FULL; }

void settlePicture(Editor& editor) {
  RedrawProtocol& redraw = editor.redraw;
  if (redraw.redrawState == REDRAW_FULL && redraw.exactRepaintPending) return;
  if (redraw.redrawState == REDRAW_NONE && !redraw.pictureStale) return;
  redraw.redrawState = REDRAW_FULL;
  redraw.exactRepaintPending = true;
  editor.host.invalidate(true);
}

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

void drawPassNow(Editor& editor) {
  requestDrawPass(editor);
  editor.host.paintNow();
}

void repaintMainWindowNow(Editor& editor, bool erase) {
  const int32_t savedX = editor.edit.pointerX, savedY = editor.edit.pointerY;
  requestFullRepaint(editor, erase);
  editor.redraw.exactRepaintPending = erase;
  editor.host.paintNow();
  editor.edit.pointerX = savedX;
  editor.edit.pointerY = savedY;
}

}  // namespace zuv
