// SPDX-License-Identifier: MIT
// The verdict of releasing a wire end where it is now: for a new wire being placed and for a
// dragged end, the element and ring the end would snap to and whether the release would be
// refused, decided by the same rules as the release, without showing their message.
#pragma once

#include <optional>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

struct ReleaseVerdict {
  Record element;  // the element under the end; none over empty space
  int ring = 0;    // the ring the end snaps to (1 = first); 0 when it snaps to none
  bool refused = false;
};

// nullopt unless a new wire is being placed or one of a wire's ends is being dragged.
std::optional<ReleaseVerdict> wireReleaseVerdict(Editor& editor);

// A draw snaps each end of a wire again from where the last draw left it. An end released
// beyond the last ring of its node is drawn onto that ring with ring number 0, and the next
// draw gives the ring itself; an end released off its ring lands on it with the direction
// of the pointer, and the next draw, snapping from the ring, aims it (and the curve's end)
// a little differently. The wire is drawn again until a draw changes nothing, so the
// release checks (and keeps) the ends and the picture every later repaint keeps. Draws
// through the window's paint, as the release does.
void settleWireEnds(Editor& editor, Record wire);

// Keeps the view's snapping feedback (the highlighted ring) and the pointer's shape (the
// forbidden cursor where the release would be refused) in step with the verdict; called
// after every pointer message of the mouse editor.
void updateSnapFeedback(Editor& editor);

}  // namespace zuv
