// SPDX-License-Identifier: MIT
// Scrolling the view: window size, arrow keys (Delete and Ctrl+Delete: editing/delete_keys.h),
// the 250 ms scroll timer and "Go to origin".
#pragma once

#include "platform/host.h"
#include "view/printer_geometry.h"
#include "view/zoom.h"

namespace zuv {

struct Editor;

// Virtual key codes of the keys the view handles.
inline constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_DELETE = 0x2E, VK_ESCAPE = 0x1B;

void onViewSize(Editor& editor, int width, int height);
// Shift and Ctrl are read from the host.
void onViewKeyDown(Editor& editor, int virtualKey);
void onViewKeyUp(Editor& editor, int virtualKey);
void onScrollTick(Editor& editor);
// After a scroll: a full repaint at once (pointerX and pointerY kept through it), then the
// pointer read-out.
void repaintWithReadoutNow(Editor& editor);
void goToOrigin(Editor& editor);

}  // namespace zuv
