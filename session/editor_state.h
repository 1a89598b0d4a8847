// SPDX-License-Identifier: MIT
// The mouse editor's state and the highlight list: editor memory, never saved.
#pragma once

#include <cstdint>
#include <vector>

#include "database/diagram_database.h"

namespace zuv {

enum EditMode : int {
  EM_IDLE = 0,
  EM_PRESSED = 1,
  EM_SELECTED = 2,
  EM_NEW_FOLLOWING = 4,
  EM_NEW_PLACING = 5,
  EM_DRAGGING = 8,
  EM_RECT_ARMED = 20,
  EM_RECT_ANCHORED = 21,
  EM_RECT_DRAGGING = 22,
};

enum WirePart : int { WP_NONE = 0, WP_MIDDLE = 1, WP_BEND1 = 2, WP_BEND3 = 3, WP_START = 4, WP_END = 5 };

// The two corners of the selection rectangle in world coordinates, all 0 when none.
struct SelectionRect {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Element references are record handles (links), so they survive a moving block; the
// editor still clears them wherever the block may move, as the rules of the editor say.
struct EditorState {
  int editMode = EM_IDLE;
  Record pendingElement;
  Record pressedElement;
  Record selectedElement;
  Record lastPlacedElement;
  Record dialogElement;
  int wirePartHit = WP_NONE;
  int32_t grabOffsetX = 0, grabOffsetY = 0;
  int32_t pointerX = 0, pointerY = 0;
  int32_t lastPointerX = 0, lastPointerY = 0;
  int32_t pointerDeltaX = 0, pointerDeltaY = 0;
  bool cursorClipped = false;
  SelectionRect selectionRect;
  // Set by the element commands before a record is requested; kept between commands.
  uint8_t newDataKind = DK_SIMPLE;
  uint16_t newWireType = ET_SYNC_WIRE;
};

// Highlighted elements in highlighting order, at most 128, and the group operations on them.
struct HighlightList {
  static constexpr size_t kMaxEntries = 128;
  std::vector<Record> entries;
  bool clearHighlightsOnPaint = false;
  // The copies of the last "Duplicate", entry i the copy of the highlighted entry i; not
  // empty while they follow the pointer.
  std::vector<Record> duplicates;
  // The links of the elements the last "Duplicate" copied, in list order, while the copies
  // follow the pointer (Escape gives the copies up and highlights the originals again).
  std::vector<uint32_t> duplicatedLinks;
  // From "Move" to the next left-button-up: the highlighted elements follow the pointer.
  bool groupMovePending = false;

  size_t count() const { return entries.size(); }
  bool contains(Record r) const {
    for (const Record& e : entries)
      if (e == r) return true;
    return false;
  }
  // Appends the element; none, an element already listed and a 129th are ignored (false).
  bool add(Record r) {
    if (!r || entries.size() >= kMaxEntries || contains(r)) return false;
    entries.push_back(r);
    return true;
  }
  void clear() { entries.clear(); }
};

}  // namespace zuv
