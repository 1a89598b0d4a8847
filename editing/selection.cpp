// SPDX-License-Identifier: MIT
// Highlighting and the selection rectangle's three modes.
#include "editing/selection.h"

#include <algorithm>

#include "database/record_flags.h"
#include "editing/mouse_editor.h"
#include "editing/repaint_requests.h"
#include "editing/selection_modes.h"
#include "session/editor.h"
#include "view/paint_driver.h"
#include "view/view_transform.h"

namespace zuv {

void addHighlight(Editor& editor, Record element) { editor.highlights.add(element); }

bool isHighlighted(const Editor& editor, Record element) { return editor.highlights.contains(element); }

void highlightElement(Editor& editor, Record element) {
  if (!element) return;
  element.setMarkFlags(element.markFlags() | kMarkHighlight);
  addHighlight(editor, element);
}

void selectInsideRect(Editor& editor) {
  SelectionRect& r = editor.edit.selectionRect;
  const int32_t left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2);
  const int32_t top = std::min(r.y1, r.y2), bottom = std::max(r.y1, r.y2);
  editor.db.forEachInUse([&](Record e) {
    if (e.elementType() == ET_INVALID) return;
    if (left < e.centerX() && e.centerX() < right && top < e.centerY() && e.centerY() < bottom)
      highlightElement(editor, e);
  });
  r = {};
}

void armSelectionRectangle(Editor& editor) {
  mouse::abandonNewElement(editor);
  endGroupMove(editor);
  editor.edit.editMode = EM_RECT_ARMED;
  editor.host.setCursorShape(CursorShape::CrossHair);
}

void selectionRectButtonDown(Editor& editor) {
  EditorState& edit = editor.edit;
  switch (edit.editMode) {
    case EM_RECT_ARMED:
      edit.selectionRect = {edit.pointerX, edit.pointerY, edit.pointerX, edit.pointerY};
      edit.editMode = EM_RECT_ANCHORED;
      break;
    case EM_RECT_ANCHORED:
      // The button-up went elsewhere: the rectangle is abandoned, and the idle mode has the
      // arrow.
      editor.host.setCursorShape(CursorShape::Arrow);
      edit.selectionRect = {};
      edit.editMode = EM_IDLE;
      break;
    default:  // dragging: the release ends it
      break;
  }
}

void selectionRectPointerMove(Editor& editor) {
  EditorState& edit = editor.edit;
  if (edit.editMode != EM_RECT_ANCHORED && edit.editMode != EM_RECT_DRAGGING) return;
  edit.editMode = EM_RECT_DRAGGING;
  const int32_t px = edit.pointerX, py = edit.pointerY;
  // The erase pass draws the old outline in the background colour; the full repaint
  // without erase draws the new one.
  erasePassNow(editor);
  edit.pointerX = px, edit.pointerY = py;
  edit.selectionRect.x2 = px, edit.selectionRect.y2 = py;
  repaintMainWindowNow(editor, false);
}

void selectionRectButtonUp(Editor& editor) {
  EditorState& edit = editor.edit;
  if (edit.editMode == EM_RECT_ANCHORED) {
    editor.host.setCursorShape(CursorShape::Arrow);
    edit.selectionRect = {};
    edit.editMode = EM_IDLE;
  } else if (edit.editMode == EM_RECT_DRAGGING) {
    editor.host.setCursorShape(CursorShape::Arrow);
    // The repaint below does not clear the window: the last outline is painted over first,
    // while the mode still makes the erase pass draw it.
    const int32_t px = edit.pointerX, py = edit.pointerY;
    erasePassNow(editor);
    edit.pointerX = px, edit.pointerY = py;
    edit.selectionRect.x2 = px, edit.selectionRect.y2 = py;
    edit.editMode = EM_IDLE;
    editor.highlights.clearHighlightsOnPaint = false;
    selectInsideRect(editor);
    edit.selectedElement = {};
    requestFullRepaint(editor, false);
  }
}

void placeCursorOnGroup(Editor& editor) {
  if (editor.highlights.entries.empty()) return;
  const Record first = editor.highlights.entries.front();
  const bool wire = first.isWire();
  const Point p = worldToDevice(editor, wire ? first.centerX() : first.x(), wire ? first.centerY() : first.y());
  editor.host.moveCursor(p.x, p.y);
  editor.edit.lastPointerX = 0;
  editor.edit.lastPointerY = 0;
}

}  // namespace zuv
