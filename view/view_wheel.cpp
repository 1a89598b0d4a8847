// SPDX-License-Identifier: MIT
// Wheel and touchpad scrolling and zooming.
#include "view/view_wheel.h"

#include <algorithm>
#include <utility>

#include "session/editor.h"
#include "view/view_scrolling.h"
#include "view/view_transform.h"

namespace zuv {

// Converts wheel and touchpad deltas into whole scroll or zoom steps and applies them to the view.
// Each axis and the zoom has its own accumulator, which holds back the part of a turn too small
// for a step. Scrolling and zooming both move the view edges, then update the pointer's world
// position, and only then repaint with the read-out, which shows that position.
int WheelAccumulator::add(int delta, int unit) {
  if (unit <= 0) return 0;
  if ((delta > 0 && remainder_ < 0) || (delta < 0 && remainder_ > 0)) remainder_ = 0;
  const int64_t sum = int64_t(remainder_) + delta;
  const int64_t whole = sum / unit;  // towards zero: the rest keeps the turn's sign
  // With unit 120, a delta of 150 returns 1 and keeps 30; a following 90 completes the next unit.
  remainder_ = int(sum - whole * unit);
  return int(whole);
}

void ViewWheel::turn(Editor& editor, const WheelTurn& t) {
  const int mode = editor.edit.editMode;
  if (mode != EM_IDLE && mode != EM_SELECTED) return;
  if (t.ctrl) {
    // A partial scroll must not survive into the scrolling that follows a zoom; the reset of zoom_
    // below does the same the other way round.
    scrollX_.reset();
    scrollY_.reset();
    const int levels = zoom_.add(t.deltaY != 0 ? t.deltaY : t.deltaX, kWheelNotch);
    if (levels) zoomAboutPoint(editor, t.clientX, t.clientY, levels);
    return;
  }
  zoom_.reset();
  int dx = t.deltaX, dy = t.deltaY;
  // A turn that already has a sideways part keeps both its axes, even with Shift.
  if (t.shift && dx == 0) std::swap(dx, dy);
  // A line per kWheelNotch / lines of turn, or with "Jump a window" a window per notch.
  ViewState& v = editor.view;
  const bool jumpWindow = editor.db.scrollPrefs() & 0x02;
  // Three lines per notch give a unit of 40. The clamp prevents a division by zero and keeps the
  // unit at 1 or more.
  const int unit = jumpWindow ? kWheelNotch : kWheelNotch / std::clamp(t.linesPerNotch, 1, kWheelNotch);
  const int64_t stepX = jumpWindow ? v.clientWidth : kWheelLinePixels;
  const int64_t stepY = jumpWindow ? v.clientHeight : kWheelLinePixels;
  // Turning away from the user (or left) moves the view up (or left).
  const int64_t byX = -int64_t(scrollX_.add(dx, unit)) * stepX;
  const int64_t byY = -int64_t(scrollY_.add(dy, unit)) * stepY;
  // The turn is still only a fraction of a step, which the accumulators keep.
  if (byX == 0 && byY == 0) return;
  scrollViewBy(v, byX, byY);
  const int z = viewZoom(editor.db);
  EditorState& ed = editor.edit;
  ed.pointerX = wrapToInt32(int64_t(ed.pointerX) + viewToWorld(byX, z));
  ed.pointerY = wrapToInt32(int64_t(ed.pointerY) + viewToWorld(byY, z));
  repaintWithReadoutNow(editor);
}

bool zoomAboutPoint(Editor& editor, int32_t clientX, int32_t clientY, int levels) {
  const int z = viewZoom(editor.db);
  const int target = std::clamp<int64_t>(int64_t(z) - levels, kMinZoomLevel, kMaxZoomLevel);
  if (target == z) return false;
  ViewState& v = editor.view;
  // Taken at the old zoom and origin, so it must precede setZoomLevel and the scroll.
  const int64_t worldX = viewToWorld(int64_t(clientX) + v.viewLeft, z);
  const int64_t worldY = viewToWorld(int64_t(clientY) + v.viewTop, z);
  editor.db.setZoomLevel(int8_t(target));
  // Solves for the origin that puts the world point back under the pixel: from zoom 0 to -1 with
  // clientX 100 and viewLeft 4, world 104 becomes view unit 208, so viewLeft becomes 108.
  scrollViewBy(v, worldToView(worldX, target) - clientX - v.viewLeft, worldToView(worldY, target) - clientY - v.viewTop);
  // Read back because zooming out truncates: world 105 at zoom 1 is view unit 52, which maps back
  // to 104.
  const Point under = clientToWorld(editor, clientX, clientY);
  editor.edit.pointerX = under.x;
  editor.edit.pointerY = under.y;
  repaintWithReadoutNow(editor);
  return true;
}

}  // namespace zuv
