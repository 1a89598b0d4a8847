// SPDX-License-Identifier: MIT
// Scrolling the view: size, arrow keys, the scroll timer and "Go to origin".
#include "view/view_scrolling.h"

#include <algorithm>

#include "session/editor.h"
#include "session/repaint.h"
#include "view/view_transform.h"

namespace zuv {

namespace {

// Turns arrow keys and timer ticks into movement of the view's edges. A key press either steps the
// view at once, by a page or a window, or only sets a velocity; each tick then raises that
// velocity and scrolls by it, and the key's release clears it. The handlers share the velocities
// and arrowScrollUnserved in the view state, and all movement goes through scrollViewBy, so the
// visible rectangle keeps its size.
void scrollX(ViewState& v, int64_t by) { scrollViewBy(v, by, 0); }
void scrollY(ViewState& v, int64_t by) { scrollViewBy(v, 0, by); }

// Moves the view by a page or a window along the arrow's axis and repaints.
bool stepView(Editor& editor, int key, int64_t stepX, int64_t stepY) {
  ViewState& v = editor.view;
  switch (key) {
    case VK_RIGHT: scrollX(v, stepX); break;
    case VK_LEFT: scrollX(v, -stepX); break;
    case VK_DOWN: scrollY(v, stepY); break;
    case VK_UP: scrollY(v, -stepY); break;
    default: return false;
  }
  requestFullRepaint(editor, true);
  return true;
}

// One acceleration step: v + v/2 (rounding towards minus infinity), at most 200 each way.
int accelerate(int velocity) { return std::clamp(velocity + (velocity >> 1), -200, 200); }

}  // namespace

void onViewSize(Editor& editor, int width, int height) {
  requestFullRepaint(editor, true);
  ViewState& v = editor.view;
  v.clientWidth = static_cast<int16_t>(width);
  v.clientHeight = static_cast<int16_t>(height);
  v.clientRect = ClientRect{0, 0, v.clientWidth, v.clientHeight};
  v.windowRect = editor.host.windowRect(v.clientRect);
  // The far edges are derived from the unchanged origin, so resizing keeps the top left corner in
  // place: viewLeft 4 and width 800 give viewRight 804.
  v.viewRight = wrapToInt32(int64_t(v.viewLeft) + v.clientWidth);
  v.viewBottom = wrapToInt32(int64_t(v.viewTop) + v.clientHeight);
}

void onViewKeyDown(Editor& editor, int virtualKey) {
  if (editor.edit.editMode != EM_IDLE) return;

  ViewState& v = editor.view;
  if (editor.host.ctrlDown()) {
    stepView(editor, virtualKey, v.pageStepX, v.pageStepY);
    return;
  }

  const bool jumpWindow = editor.db.scrollPrefs() & 0x02;
  if (jumpWindow) {
    stepView(editor, virtualKey, v.clientWidth, v.clientHeight);
    return;
  }
  // Read before the switch sets a velocity, so only the press that starts the movement marks it
  // unserved.
  const bool idle = v.scrollVelocityX == 0 && v.scrollVelocityY == 0;
  switch (virtualKey) {
    // A running axis keeps its velocity, so keyboard auto-repeat neither restarts the acceleration
    // nor reverses the direction.
    case VK_RIGHT: if (v.scrollVelocityX == 0) v.scrollVelocityX = 2; break;
    case VK_LEFT: if (v.scrollVelocityX == 0) v.scrollVelocityX = -2; break;
    case VK_DOWN: if (v.scrollVelocityY == 0) v.scrollVelocityY = 2; break;
    case VK_UP: if (v.scrollVelocityY == 0) v.scrollVelocityY = -2; break;
    default: return;
  }
  if (idle) v.arrowScrollUnserved = true;
}

void onViewKeyUp(Editor& editor, int) {
  // A tap released before the first tick scrolls that tick's step (3 pixels) now.
  if (editor.view.arrowScrollUnserved) onScrollTick(editor);
  editor.view.arrowScrollUnserved = false;
  editor.view.scrollVelocityX = 0;
  editor.view.scrollVelocityY = 0;
}

void onScrollTick(Editor& editor) {
  if (editor.edit.editMode > 3) editor.diagramChanged = true;
  ViewState& v = editor.view;
  v.arrowScrollUnserved = false;
  EditorState& ed = editor.edit;
  const int z = viewZoom(editor.db);
  if (v.scrollVelocityX != 0) {
    // The velocity grows before it is used: from 2 the ticks move 3, 4, 6, 9 pixels, from -2 they
    // move -3, -5, -8, -12, because the shift rounds down.
    v.scrollVelocityX = accelerate(v.scrollVelocityX);
    scrollX(v, v.scrollVelocityX);
    // The pointer's world position moves along with the view, so it stays under the same window
    // pixel; at zoom 1, 3 pixels are 6 world units.
    ed.pointerX = wrapToInt32(int64_t(ed.pointerX) + viewToWorld(v.scrollVelocityX, z));
  } else if (v.scrollVelocityY != 0) {
    v.scrollVelocityY = accelerate(v.scrollVelocityY);
    scrollY(v, v.scrollVelocityY);
    ed.pointerY = wrapToInt32(int64_t(ed.pointerY) + viewToWorld(v.scrollVelocityY, z));
  } else {
    return;
  }
  repaintWithReadoutNow(editor);
}

void repaintWithReadoutNow(Editor& editor) {
  repaintMainWindowNow(editor, true);
  editor.host.showPointerReadout(editor.edit.pointerX, editor.edit.pointerY);
}

void goToOrigin(Editor& editor) {
  ViewState& v = editor.view;
  // Lands on 4 from anywhere, the edge's initial value: viewLeft 100 scrolls by -96. The zoom
  // level stays as it is.
  scrollX(v, 4 - int64_t(v.viewLeft));
  scrollY(v, 4 - int64_t(v.viewTop));
  requestFullRepaint(editor, true);
}

}  // namespace zuv
