// The view variables and the redraw protocol's state: editor memory, never saved.
#pragma once

#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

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
