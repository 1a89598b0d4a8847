// The view variables and the redraw protocol's state: editor memory, never saved.
#pragma once

#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

// Zoom range: 2^zoomLevel world units per pixel. Zoomed out as far as 1:64; zoomed in as
// far as 16:1, where a default 32-unit node is 512 pixels wide and the drawn world
// (30000 units) still fits the 32-bit device coordinates many times over.
inline constexpr int kMaxZoomLevel = 6;
inline constexpr int kMinZoomLevel = -4;

// Side results of the hit-tests and snaps, read by their callers.
struct SnapState {
  // Direction from the element's (ring's) centre to the snapped point, times 100.
  int32_t snapDirX = 0, snapDirY = 0;
  // The ring the next node or circle snap must use; 0 = choose by position. One-shot.
  int snapRingHint = 0;
  // Ring of the last node hit-test (1 = first), 0 after a miss.
  int hitRingNumber = 0;
};

struct ViewState {
  // Scroll origin and visible rectangle in view units (world / 2^zoomLevel).
  int32_t viewLeft = 4, viewTop = 4, viewRight = 4, viewBottom = 4;
  int clientWidth = 0, clientHeight = 0;
  int scrollVelocityX = 0, scrollVelocityY = 0;
  int pageStepX = 0, pageStepY = 0;
  int screenDpiX = 96, screenDpiY = 96;
  int printerDpiX = 0, printerDpiY = 0, printerPageWidth = 0, printerPageHeight = 0;
  int printerScaleX = 0, printerScaleY = 0;
  Record focusElement;
  // The element the latest paint flashed. The repaint that follows when the window gets
  // the focus back flashes it again, so a flash stays on the screen until the picture
  // really changes.
  Record flashedElement;
  SnapState snap;
};

enum RedrawState : int { REDRAW_NONE = 0, REDRAW_ERASE = 1, REDRAW_DRAW = 2, REDRAW_FULL = 3 };

// The partial-redraw lists: at most 96 distinct elements each, in order of adding.
struct RedrawList {
  static constexpr size_t kMaxEntries = 96;
  std::vector<Record> entries;
  bool add(Record r) {
    if (!r) return false;
    for (const Record& e : entries)
      if (e == r) return false;
    if (entries.size() >= kMaxEntries) return false;
    entries.push_back(r);
    return true;
  }
  void clear() { entries.clear(); }
};

struct RedrawProtocol {
  int redrawState = REDRAW_NONE;
  int nextRedrawState = REDRAW_NONE;
  RedrawList eraseList;
  RedrawList drawList;
  bool paintSuppressed = false;
};

}  // namespace zuv
