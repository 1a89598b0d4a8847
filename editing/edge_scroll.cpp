// SPDX-License-Identifier: MIT
// Edge scrolling: the pointer within 7 pixels of an edge starts a scroll the view timer
// carries on; the cursor stays inside the window until the scroll stops.
#include "editing/edge_scroll.h"

#include "session/editor.h"

namespace zuv {
namespace {

constexpr int kEdgeZone = 7;

// Starts a scroll toward the near edge of one axis (a running one keeps its speed, so the
// timer's acceleration goes on); false, with the velocity 0, away from both edges.
bool scrollAtEdge(int& velocity, int position, int low, int high) {
  if (position - low < kEdgeZone) {
    if (velocity == 0) velocity = -2;
    return true;
  }
  if (high - position < kEdgeZone) {
    if (velocity == 0) velocity = 2;
    return true;
  }
  velocity = 0;
  return false;
}

}  // namespace

void updateEdgeScroll(Editor& editor, unsigned flags, int x, int y) {
  ViewState& v = editor.view;
  EditorState& ed = editor.edit;
  const ClientRect& client = v.clientRect;
  // Compared without sign: a position left of or above the client area is outside too.
  const bool outside = unsigned(x) > unsigned(client.right) || unsigned(y) > unsigned(client.bottom);
  if ((flags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_SHIFT | MK_CONTROL)) == 0 || outside) {
    v.scrollVelocityX = 0;
    v.scrollVelocityY = 0;
  } else {
    if (!scrollAtEdge(v.scrollVelocityX, x, client.left, client.right))
      scrollAtEdge(v.scrollVelocityY, y, client.top, client.bottom);
    if (!ed.cursorClipped && (v.scrollVelocityX != 0 || v.scrollVelocityY != 0)) {
      const ClientRect& w = v.windowRect;
      editor.host.confineCursor(
          ClientRect{w.left + kFrameBorder, w.top + kFrameTop, w.right - kFrameBorder, w.bottom - kFrameBorder});
      ed.cursorClipped = true;
    }
  }
  if (v.scrollVelocityX == 0 && v.scrollVelocityY == 0 && ed.cursorClipped) {
    editor.host.releaseCursor();
    ed.cursorClipped = false;
  }
}

}  // namespace zuv
