// The view's handlers: window size, arrow keys, the 250 ms scroll timer, the zoom
// commands and the printer geometry.
#pragma once

#include "platform/host.h"

namespace zuv {

struct Editor;

// Virtual key codes of the keys the view handles.
inline constexpr int VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_DELETE = 0x2E;

void onViewSize(Editor& editor, int width, int height);
// Shift and Ctrl are read from the host.
void onViewKeyDown(Editor& editor, int virtualKey);
void onViewKeyUp(Editor& editor, int virtualKey);
void onScrollTick(Editor& editor);
void zoomIn(Editor& editor);
void zoomOut(Editor& editor);
void zoomNormal(Editor& editor);
void goToOrigin(Editor& editor);
void computePrinterGeometry(Editor& editor, const PrinterInfo& printer);

}  // namespace zuv
