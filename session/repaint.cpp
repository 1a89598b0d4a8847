// SPDX-License-Identifier: MIT
// The repaint requests: redraw states, redraw lists and the host's invalidation.
#include "session/repaint.h"

#include "session/editor.h"

namespace zuv {

void requestFullRepaint(Editor& editor, bool erase) {
  RedrawProtocol& redraw = editor.redraw;
  editor.host.invalidate(erase);
  redraw.redrawState = REDRAW_FULL;
  // Drawn on a cleared picture, the repaint is exact: the end of the message asks for no
  // second one.
  if (erase) {
    redraw.exactRepaintPending = redraw.erasePending = true;
    redraw.regionPending = redraw.passesDrewAll = false;
  } else if (redraw.regionPending) {
    // What changed is not known to lie in the region: the repaint draws over the picture.
    redraw.regionPending = redraw.exactRepaintPending = redraw.passesDrewAll = false;
  }
}

void drawInFullOnNextPaint(Editor& editor) { editor.redraw.redrawState = REDRAW_FULL; }

// An operation whose passes drew all it changed, nothing left unlisted or drawn over the
// whole picture, no flash or highlight that a repaint changes elsewhere, and a region small
// enough to cost less than the whole window. Other operations (a placement may change its
// owner's label without drawing it) end with the whole window.
bool repaintRegionWillDo(const Editor& editor) {
  const RedrawProtocol& redraw = editor.redraw;
  if (!redraw.passesDrewAll || redraw.damageEverywhere || redraw.erasePending ||
      editor.highlights.clearHighlightsOnPaint)
    return false;
  if (editor.view.focusElement || editor.view.flashedElement) return false;
  // Every element's drawing logic runs whatever the region (only its shapes are left out),
  // which in a crowded diagram costs most of a repaint: a quarter of the window at most.
  return redraw.damage.area() * 4 < redraw.pictureSize.area();
}

void repaintWhatThePassesDrew(Editor& editor) { editor.redraw.pictureStale = editor.redraw.passesDrewAll = true; }

void settlePicture(Editor& editor) {
  RedrawProtocol& redraw = editor.redraw;
  if (redraw.redrawState == REDRAW_FULL && redraw.exactRepaintPending) return;
  if (redraw.redrawState == REDRAW_NONE && !redraw.pictureStale) return;
  // A pass of an operation that drew all it changed, still to paint: its paint shows where
  // it draws, then sets the picture right. Other pending passes give way to the repaint.
  if (redraw.passesDrewAll && (redraw.redrawState == REDRAW_ERASE || redraw.redrawState == REDRAW_DRAW)) {
    redraw.settleAfterPass = true;
    editor.host.invalidate(false);
    return;
  }
  redraw.redrawState = REDRAW_FULL;
  redraw.exactRepaintPending = true;
  // The passes drew what the operation changed: the union of what they erased or drew is
  // cleared and every element drawn clipped to it; otherwise the whole cleared window.
  redraw.regionPending = repaintRegionWillDo(editor);
  if (!redraw.regionPending) redraw.erasePending = true;
  editor.host.invalidate(!redraw.regionPending);
}

void scheduleErase(Editor& editor, Record element) {
  if (!element) return;
  editor.redraw.eraseList.add(element);
  editor.host.invalidate(false);
}

void scheduleDraw(Editor& editor, Record element) {
  if (!element) return;
  editor.redraw.drawList.addOrKeepAside(element);
}

void scheduleRepairDraw(Editor& editor, Record element) {
  if (!element) return;
  editor.redraw.drawList.addIfRoom(element);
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
