// SPDX-License-Identifier: MIT
// The mouse state machine: one function per mode and message, dispatched from the four
// pointer handlers, and the private messages that finish each pointer move.
#include "editing/mouse_editor.h"

#include <string>

#include "database/record_flags.h"
#include "editing/drag_operations.h"
#include "editing/edge_scroll.h"
#include "editing/editing_handlers.h"
#include "editing/element_dialog_kind.h"
#include "editing/erase_dependents.h"
#include "editing/external_editor.h"
#include "editing/placement.h"
#include "editing/release_verdict.h"
#include "editing/repaint_requests.h"
#include "editing/selection_modes.h"
#include "editing/wire_syntax.h"
#include "session/editor.h"
#include "view/hit_testing.h"
#include "view/paint_driver.h"
#include "view/view_handlers.h"
#include "view/view_transform.h"

namespace zuv::mouse {
namespace {

// scrollPrefs bits: mouse edge scrolling off; external editing of texts on the right button.

void setPointer(Editor& editor, int clientX, int clientY) {
  const Point p = clientToWorld(editor, clientX, clientY);
  editor.edit.pointerX = p.x;
  editor.edit.pointerY = p.y;
}

bool edgeScrollRunning(const Editor& editor) {
  return editor.view.scrollVelocityX != 0 || editor.view.scrollVelocityY != 0;
}

void goIdle(EditorState& ed) { ed.editMode = EM_IDLE; }

Record pointerElement(Editor& editor) { return elementAtPoint(editor, editor.edit.pointerX, editor.edit.pointerY); }

// Gives the highlight list up: the next paint clears every mark it draws.
void dropHighlights(Editor& editor) {
  editor.highlights.clear();
  editor.highlights.clearHighlightsOnPaint = true;
  requestFullRepaint(editor, true);
}

// Button down.

// A press can come before the follow step of the last pointer move has been handled: the
// new element is put where the button went down, so the placement starts there (a wire's
// start ring is the one pressed on) and not at the previous position.
void catchUpWithPointer(Editor& editor) {
  const EditorState& ed = editor.edit;
  const Record p = ed.pendingElement;
  if (!p || (p.x() == ed.pointerX && p.y() == ed.pointerY)) return;
  scheduleErase(editor, p);
  erasePassNow(editor);
  positionNewElement(p, ed.pointerX, ed.pointerY);
}

void pressWhileIdle(Editor& editor) {
  EditorState& ed = editor.edit;
  if (Record hit = pointerElement(editor)) {
    ed.pressedElement = hit;
    ed.editMode = EM_PRESSED;
    return;
  }
  ed.pressedElement = {};
  if (editor.highlights.count() > 0) dropHighlights(editor);
}

void pressWhileSelected(Editor& editor) {
  EditorState& ed = editor.edit;
  const Record selected = ed.selectedElement;
  if (selected && selected.isWire() &&
      viewHandlersOf(selected).hitTestElement(editor, selected, ed.pointerX, ed.pointerY) == selected &&
      ed.wirePartHit >= WP_BEND1 && ed.wirePartHit <= WP_END) {
    ed.pendingElement = selected;
    ed.selectedElement = {};
    ed.editMode = EM_DRAGGING;
    return;
  }
  // Deselect: the element is painted over and drawn again without its highlight.
  ed.wirePartHit = WP_NONE;
  scheduleErase(editor, selected);
  ed.selectedElement = {};
  erasePassNow(editor);
  scheduleDraw(editor, selected);
  if (selected) moveOwnedElements(editor, selected, 0, 0);
  requestDrawPass(editor);
  goIdle(ed);
}

// A second button-down without an up between (the up went elsewhere) ends the placement or
// the drag where the element is. The element is let go too, or hit-testing would go on
// skipping it.
void pressWhilePlacing(Editor& editor) {
  EditorState& ed = editor.edit;
  ed.pendingElement = {};
  goIdle(ed);
}

void pressWhileDragging(Editor& editor) {
  EditorState& ed = editor.edit;
  scheduleDraw(editor, ed.pendingElement);
  ed.selectedElement = {};
  ed.pressedElement = {};
  pressWhilePlacing(editor);
}

// Pointer move.

void moveWhilePressed(EditorState& ed) {
  // The first move after the press starts the drag; there is no distance threshold.
  ed.pendingElement = ed.pressedElement;
  ed.pressedElement = {};
  ed.editMode = EM_DRAGGING;
}

void moveWhileFollowing(Editor& editor) {
  const EditorState& ed = editor.edit;
  scheduleErase(editor, ed.pendingElement);
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
  packPointer(ed.pointerX, ed.pointerY, wparam, lparam);
  editor.host.postMessage(UM_FOLLOW_POINTER, wparam, lparam);
  erasePassNow(editor);
}

// Placing a new element and dragging an existing one: erase it (and what hangs on a dragged
// one) now; the posted step moves it and asks for the draw pass.
void moveWhileDraggingOut(Editor& editor, bool dragging) {
  EditorState& ed = editor.edit;
  const Record pending = ed.pendingElement;
  if (!pending) return goIdle(ed);
  scheduleErase(editor, pending);
  if (dragging) scheduleEraseOwned(editor, pending);
  editor.host.postMessage(dragging ? UM_DRAG_STEP : UM_PLACE_STEP, 0, 0);
  // While an edge scroll runs the view timer repaints everything on each tick.
  if (!edgeScrollRunning(editor)) erasePassNow(editor);
}

// Button up.

void releaseWhilePressed(Editor& editor) {
  EditorState& ed = editor.edit;
  const Record element = ed.pressedElement;
  ed.selectedElement = element;
  ed.pressedElement = {};
  ed.editMode = EM_SELECTED;
  scheduleDraw(editor, element);
  editor.highlights.clearHighlightsOnPaint = false;
  if (editor.host.shiftDown() && element) {
    element.setMarkFlags(element.markFlags() | kMarkHighlight);
    editor.highlights.add(element);
    ed.selectedElement = {};
    goIdle(ed);
  }
  requestDrawPass(editor);
}

void releaseWhileFollowing(Editor& editor) {
  EditorState& ed = editor.edit;
  // No button went down in the window: the new element is discarded. Its picture at the
  // pointer is painted over first, while the record is still in use.
  if (Record p = ed.pendingElement) {
    scheduleErase(editor, p);
    erasePassNow(editor);
    p.setStatus(p.status() & ~kStatusInUse);
    scheduleDrawNearby(editor);
    requestDrawPass(editor);
  }
  ed.pendingElement = {};
  goIdle(ed);
}

void releaseWhileDragging(Editor& editor) {
  EditorState& ed = editor.edit;
  goIdle(ed);
  const Record pending = ed.pendingElement;
  if (pending && pending.isWire() && (ed.wirePartHit == WP_START || ed.wirePartHit == WP_END)) {
    settleWireEnds(editor, pending);
    if (!checkWireSyntax(editor, pending)) editor.view.focusElement = pending;
  }
  ed.pendingElement = {};
  // The drag's passes erased and drew all it moved.
  repaintWhatThePassesDrew(editor);
}

// Right button: the element's property dialog, or its text in the external editor.

bool editsTextExternally(const Editor& editor, ElementDialog kind) {
  return (editor.db.scrollPrefs() & kPrefExternalTextEdit) &&
         (kind == ElementDialog::Comment || kind == ElementDialog::Condition || kind == ElementDialog::Action);
}

void openDialogOn(Editor& editor, Record element) {
  const ElementDialog kind = elementDialogFor(element);
  if (kind == ElementDialog::None) return;
  EditorState& ed = editor.edit;
  ed.dialogElement = element;
  if (editsTextExternally(editor, kind)) {
    runExternalEditor(editor, element);
    ed.dialogElement = {};
    requestFullRepaint(editor, false);
    return;
  }
  const bool opened = editor.openElementDialog && editor.openElementDialog(editor, kind);
  ed.dialogElement = {};
  if (!opened) editor.host.notBuiltYet("dialog \"" + std::string(elementDialogTitle(kind)) + "\"");
}

}  // namespace

void onLeftButtonDown(Editor& editor, int clientX, int clientY, unsigned) {
  setPointer(editor, clientX, clientY);
  if (groupFollowsPointer(editor)) return;
  EditorState& ed = editor.edit;
  switch (ed.editMode) {
    case EM_IDLE: return pressWhileIdle(editor);
    case EM_PRESSED:
      ed.pressedElement = {};
      return goIdle(ed);
    case EM_SELECTED: return pressWhileSelected(editor);
    case EM_NEW_FOLLOWING:
      catchUpWithPointer(editor);
      return placeNewElement(editor);
    case EM_NEW_PLACING: return pressWhilePlacing(editor);
    case EM_DRAGGING: return pressWhileDragging(editor);
    case EM_RECT_ARMED:
    case EM_RECT_ANCHORED:
    case EM_RECT_DRAGGING: return selectionRectButtonDown(editor);
    default:
      ed.selectedElement = {};
      ed.pressedElement = {};
      return goIdle(ed);
  }
}

void onMouseMove(Editor& editor, int clientX, int clientY, unsigned flags) {
  if (!(editor.db.scrollPrefs() & kPrefNoMouseScroll)) updateEdgeScroll(editor, flags, clientX, clientY);
  setPointer(editor, clientX, clientY);
  EditorState& ed = editor.edit;
  editor.host.showPointerReadout(ed.pointerX, ed.pointerY);
  ed.pointerDeltaX = ed.lastPointerX != 0 ? wrapToInt32(int64_t(ed.pointerX) - ed.lastPointerX) : 0;
  ed.lastPointerX = ed.pointerX;
  ed.pointerDeltaY = ed.lastPointerY != 0 ? wrapToInt32(int64_t(ed.pointerY) - ed.lastPointerY) : 0;
  ed.lastPointerY = ed.pointerY;

  switch (ed.editMode) {
    case EM_IDLE:
      if (groupFollowsPointer(editor)) moveGroupWithPointer(editor);
      return;
    case EM_PRESSED: return moveWhilePressed(ed);
    case EM_SELECTED: return;
    case EM_NEW_FOLLOWING: return moveWhileFollowing(editor);
    case EM_NEW_PLACING: return moveWhileDraggingOut(editor, false);
    case EM_DRAGGING: return moveWhileDraggingOut(editor, true);
    case EM_RECT_ARMED:
    case EM_RECT_ANCHORED:
    case EM_RECT_DRAGGING: return selectionRectPointerMove(editor);
    default: return goIdle(ed);
  }
}

void onLeftButtonUp(Editor& editor, int clientX, int clientY, unsigned) {
  setPointer(editor, clientX, clientY);
  editor.view.scrollVelocityX = 0;
  editor.view.scrollVelocityY = 0;
  endGroupMove(editor);
  EditorState& ed = editor.edit;
  switch (ed.editMode) {
    case EM_IDLE:
    case EM_SELECTED: return;
    case EM_PRESSED: return releaseWhilePressed(editor);
    case EM_NEW_FOLLOWING: return releaseWhileFollowing(editor);
    case EM_NEW_PLACING: return releaseNewElement(editor);
    case EM_DRAGGING: return releaseWhileDragging(editor);
    case EM_RECT_ARMED:
    case EM_RECT_ANCHORED:
    case EM_RECT_DRAGGING: return selectionRectButtonUp(editor);
    default:
      ed.pendingElement = {};
      ed.pressedElement = {};
      ed.selectedElement = {};
      return goIdle(ed);
  }
}

void onRightButtonDown(Editor& editor, int clientX, int clientY) {
  setPointer(editor, clientX, clientY);
  EditorState& ed = editor.edit;
  ed.lastPlacedElement = {};
  if (ed.editMode != EM_IDLE) return;
  if (Record element = pointerElement(editor)) return openDialogOn(editor, element);
  if (Record comment = commentTextAt(editor, ed.pointerX, ed.pointerY)) return openDialogOn(editor, comment);
  // The marks are cleared as they are drawn; the list keeps its entries.
  editor.highlights.clearHighlightsOnPaint = true;
  requestFullRepaint(editor, true);
}

void abandonNewElement(Editor& editor) {
  if (editor.edit.editMode == EM_NEW_FOLLOWING) releaseWhileFollowing(editor);
}

void onFollowPointer(Editor& editor, uintptr_t wparam, intptr_t lparam) {
  EditorState& ed = editor.edit;
  // A step that arrives after the placement began (or ended) has nothing left to move.
  if (ed.editMode != EM_NEW_FOLLOWING || !ed.pendingElement) return;
  int32_t x = 0, y = 0;
  unpackPointer(wparam, lparam, x, y);
  scheduleDrawNearby(editor);
  positionNewElement(ed.pendingElement, x, y);
  scheduleDraw(editor, ed.pendingElement);
  requestDrawPass(editor);
}

void onDragStep(Editor& editor) {
  EditorState& ed = editor.edit;
  if ((ed.editMode != EM_NEW_PLACING && ed.editMode != EM_DRAGGING) || !ed.pendingElement) return;
  scheduleDrawNearby(editor);
  const Record pending = ed.pendingElement;
  editingHandlersOf(pending).dragElement(editor, pending);
  // The drag may have ended inside the step (a clone-chain refusal).
  scheduleDraw(editor, ed.pendingElement);
  requestDrawPass(editor);
}

// Each half of a 32-bit position is carried whole: halves of 16 bits would wrap the
// position of a pointer far from the origin.
void packPointer(int32_t x, int32_t y, uintptr_t& wparam, intptr_t& lparam) {
  wparam = uintptr_t(uint32_t(x));
  lparam = intptr_t(y);
}

void unpackPointer(uintptr_t wparam, intptr_t lparam, int32_t& x, int32_t& y) {
  x = int32_t(uint32_t(wparam));
  y = int32_t(lparam);
}

}  // namespace zuv::mouse
