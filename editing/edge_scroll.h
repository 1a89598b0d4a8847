// SPDX-License-Identifier: MIT
// Scrolling the diagram while a button (or Shift, or Ctrl) is held with the pointer near an
// edge of the client area, with the cursor kept inside the window meanwhile.
#pragma once

namespace zuv {

struct Editor;

// Called on every pointer move (flags: the MK_ flags of the message; position in client
// pixels): starts, keeps or stops the scroll velocities and confines or frees the cursor.
void updateEdgeScroll(Editor& editor, unsigned flags, int clientX, int clientY);

}  // namespace zuv
