// SPDX-License-Identifier: MIT
// The view variables and the redraw protocol's state: editor memory, never saved.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>

#include "database/diagram_database.h"
#include "platform/host.h"
#include "platform/surface.h"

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

// While a wire end follows the pointer (a new wire, or a dragged end): the ring its release
// would snap the end to, in client pixels, and whether that release would be refused.
struct SnapFeedback {
  bool active = false;
  bool refused = false;
  bool hasRing = false;
  ClientRect ring;
};

struct ViewState {
  // Scroll origin and visible rectangle in view units (world / 2^zoomLevel).
  int32_t viewLeft = 4, viewTop = 4, viewRight = 4, viewBottom = 4;
  int clientWidth = 0, clientHeight = 0;
  // The client rectangle and the window's outer rectangle around it (client coordinates),
  // from the latest size message: edge scrolling and cursor confinement work on them.
  ClientRect clientRect, windowRect;
  int scrollVelocityX = 0, scrollVelocityY = 0;
  // An arrow key started a scroll that no timer tick has served yet: its release scrolls
  // the first step, so a tap moves the view too.
  bool arrowScrollUnserved = false;
  // Where each comment's text was last drawn (world units, by the comment's link; emptied
  // by every full repaint): the right button and the double-click answer there as on the dot.
  struct TextBox {
    int64_t left, top, right, bottom;
  };
  std::unordered_map<uint32_t, TextBox> commentTexts;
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
  SnapFeedback snapFeedback;
};

enum RedrawState : int { REDRAW_NONE = 0, REDRAW_ERASE = 1, REDRAW_DRAW = 2, REDRAW_FULL = 3 };

// The partial-redraw lists: at most 96 distinct elements each, in order of adding. Fixed
// storage with a linear duplicate test, so scheduling never allocates.
class RedrawList {
 public:
  static constexpr size_t kMaxEntries = 96;
  // Appends the element unless it is none, already listed or the list is full.
  bool add(Record r) {
    if (!r) return false;
    for (size_t i = 0; i < count_; ++i)
      if (slots_[i] == r) return false;
    if (count_ >= kMaxEntries) return dropped_ = true, false;
    slots_[count_++] = r;
    return true;
  }
  // As add, without noting a drop: a neighbour redrawn after an erase pass wiped part of
  // it, which the end of the operation repaints anyway.
  bool addIfRoom(Record r) {
    const bool dropped = dropped_;
    const bool added = add(r);
    dropped_ = dropped;
    return added;
  }
  // As add, but an element the full list cannot take is kept aside (up to kMaxAside; a
  // drop beyond that) for the end of the operation, which draws it once before it repaints
  // what the passes drew. Kept across clear().
  static constexpr size_t kMaxAside = 512;
  bool addOrKeepAside(Record r) {
    if (!r) return false;
    for (size_t i = 0; i < count_; ++i)
      if (slots_[i] == r) return false;
    if (!full()) {
      slots_[count_++] = r;
      return true;
    }
    for (size_t i = 0; i < asideCount_; ++i)
      if (aside_[i] == r) return false;
    if (asideCount_ >= kMaxAside) return dropped_ = true, false;
    aside_[asideCount_++] = r;
    return false;
  }
  std::span<const Record> keptAside() const { return {aside_.data(), asideCount_}; }
  void clearKeptAside() { asideCount_ = 0; }
  void clear() { count_ = 0; }
  // An element was not listed because the list was full (kept across clear()).
  bool takeDropped() { return std::exchange(dropped_, false); }
  size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  bool full() const { return count_ >= kMaxEntries; }
  Record operator[](size_t i) const { return slots_[i]; }
  std::span<const Record> entries() const { return {slots_.data(), count_}; }

 private:
  std::array<Record, kMaxEntries> slots_{};
  size_t count_ = 0;
  bool dropped_ = false;
  std::array<Record, kMaxAside> aside_{};
  size_t asideCount_ = 0;
};

struct RedrawProtocol {
  int redrawState = REDRAW_NONE;
  int nextRedrawState = REDRAW_NONE;
  RedrawList eraseList;
  RedrawList drawList;
  bool paintSuppressed = false;
  // The picture may differ from a full repaint of the diagram: an erase or draw pass ran,
  // or a full repaint over a picture not cleared first, since the last exact picture.
  bool pictureStale = false;
  // The full repaint requested clears the picture first, so it leaves the picture exact.
  bool exactRepaintPending = false;
  // Where the picture may differ from a full repaint since it was last exact: the pixels
  // the passes wrote (in the picture's own pixels), or anywhere (a pass over a cleared
  // picture, a full repaint over the old one, a surface that cannot tell, a dropped entry).
  PictureRegion damage;
  bool damageEverywhere = false;
  // The operation that ends said its passes drew everything it changed (a drag): the
  // damage then holds every pixel its end may change.
  bool passesDrewAll = false;
  // The exact repaint pending clears and draws only the damage, on a picture not cleared.
  bool regionPending = false;
  // The operation ended while an erase or draw pass waited for its paint: that paint runs
  // the pass, then the exact repaint of what it and the earlier passes drew.
  bool settleAfterPass = false;
  // The host was asked to clear the picture before the next paint.
  bool erasePending = false;
  // The picture's pixels at the latest paint (a region is repainted only when cheaper).
  PictureBox pictureSize;
};

}  // namespace zuv
