// SPDX-License-Identifier: MIT
// Duplicating and moving the highlighted group.
#include "editing/group_operations.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "database/element_creation.h"
#include "editing/mouse_editor.h"
#include "editing/repaint_requests.h"
#include "editing/selection.h"
#include "editing/selection_modes.h"
#include "files/leaving_question.h"
#include "session/editor.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

// Index of the original with this link among the first n entries, or -1.
int positionOf(const std::vector<uint32_t>& originals, size_t n, uint32_t link) {
  for (size_t i = 0; i < n; ++i)
    if (originals[i] == link) return int(i);
  return -1;
}

// Points a copy's link at the copy of the original it names; false when the original was
// not copied.
bool relink(Record copy, uint32_t (Record::*get)() const, void (Record::*set)(uint32_t) const,
            const std::vector<uint32_t>& originals, const std::vector<Record>& copies) {
  // Searching only the first copies.size() originals guarantees that an index found here is also
  // valid in copies.
  const int j = positionOf(originals, copies.size(), (copy.*get)());
  if (j < 0) return false;
  (copy.*set)(copies[size_t(j)].link());
  return true;
}

std::vector<uint32_t> linksOf(const std::vector<Record>& records) {
  std::vector<uint32_t> links;
  for (const Record& r : records) links.push_back(r.link());
  return links;
}

}  // namespace

// originals[i] must be the old link of copies[i], since position alone pairs them. The copies
// still carry the links of their originals: if links 40 and 44 were copied to 90 and 94, a copy
// with owner 40 finds position 0 and gets owner 90.
void relinkCopies(const std::vector<uint32_t>& originals, const std::vector<Record>& copies, NodeAlone nodeAlone) {
  for (Record d : copies) {
    const bool node = d.elementType() == ET_NODE;
    bool keep = true;
    d.setSpareLink(0);
    if (d.ownerLink() && !relink(d, &Record::ownerLink, &Record::setOwnerLink, originals, copies)) {
      // Without its owner's copy, only a node that has a root link survives. Clone leaves its
      // owner and root links as copied, while Free clears both, because in another diagram they
      // would name unrelated records.
      keep = node && d.rootLink();
      if (keep && nodeAlone == NodeAlone::Free) d.setOwnerLink(0), d.setRootLink(0);
    }
    if (d.targetLink() && !relink(d, &Record::targetLink, &Record::setTargetLink, originals, copies)) keep = false;
    if (!node && d.rootLink() && !relink(d, &Record::rootLink, &Record::setRootLink, originals, copies)) keep = false;
    // A dropped copy keeps its slot, so the indexes and links of the other copies stay right.
    if (!keep) d.setStatus(0);
    d.setElementNumber(uint16_t(d.index()));
  }
}

// Appends byte-for-byte copies of the records, the block grown once for all of them; false
// (and the diagram as it was) when it cannot grow.
bool appendCopies(DiagramDatabase& db, const std::vector<Record>& originals, std::vector<Record>& copies) {
  const uint32_t count = db.recordCount();
  const uint32_t n = uint32_t(originals.size());
  // The block grows before the count is raised, so a failed resize leaves the count as it was. The
  // record limit is not tested here; the caller must do that, or the 16-bit count below could
  // wrap.
  if (!db.hasValidLayout() || !db.resize(kHeaderSize + (count + n) * kRecordSize)) return false;
  db.setRecordCount(uint16_t(count + n));
  for (uint32_t i = 0; i < n; ++i) {
    Record copy = db.recordAt(count + i);
    std::memcpy(copy.data(), originals[i].data(), kRecordSize);
    copies.push_back(copy);
  }
  return true;
}

// The bytes must hold a full record and must not lie in the diagram's own block, which is resized
// before they are read. The result is an empty record when there is no room.
Record appendCopy(DiagramDatabase& db, const uint8_t* bytes) {
  const uint32_t count = db.recordCount();
  if (count >= kMaxRecords || !db.hasValidLayout() || !db.resize(kHeaderSize + (count + 1) * kRecordSize)) return {};
  db.setRecordCount(uint16_t(count + 1));
  Record copy = db.recordAt(count);
  std::memcpy(copy.data(), bytes, kRecordSize);
  return copy;
}

namespace {

// Positions from a file may lie anywhere: moves wrap as two's complement instead of overflowing.
int32_t plus(int32_t a, int32_t d) { return wrapToInt32(int64_t(a) + d); }

void move(Record r, int32_t dx, int32_t dy) {
  r.setX(plus(r.x(), dx)), r.setY(plus(r.y(), dy));
  r.setCenterX(plus(r.centerX(), dx)), r.setCenterY(plus(r.centerY(), dy));
}
void moveStart(Record w, int32_t dx, int32_t dy) { w.setX(plus(w.x(), dx)), w.setY(plus(w.y(), dy)); }
// A wire keeps its end point in width and height as a position, not a size, so a move adds the
// offset there too: a wire from x 100 to 160 moved by 10 runs from 110 to 170.
void moveEnd(Record w, int32_t dx, int32_t dy) { w.setWidth(plus(w.width(), dx)), w.setHeight(plus(w.height(), dy)); }
void moveBend1(Record w, int32_t dx, int32_t dy) {
  w.setWirePoint1X(plus(w.wirePoint1X(), dx)), w.setWirePoint1Y(plus(w.wirePoint1Y(), dy));
}
void moveBend3(Record w, int32_t dx, int32_t dy) {
  w.setWirePoint3X(plus(w.wirePoint3X(), dx)), w.setWirePoint3Y(plus(w.wirePoint3Y(), dy));
}

}  // namespace

void moveWhole(Record r, int32_t dx, int32_t dy) {
  move(r, dx, dy);
  // Other elements must stop here, because moveEnd would change their size.
  if (!r.isWire()) return;
  moveEnd(r, dx, dy);
  moveBend1(r, dx, dy);
  moveBend3(r, dx, dy);
}

void duplicateHighlighted(Editor& editor) {
  DiagramDatabase& db = editor.db;
  // The list is copied first: growing the block makes the editor forget its references.
  const std::vector<Record> originals = editor.highlights.entries;
  // This test must come before appendCopies, which does not check the limit itself.
  if (originals.size() > recordsLeft(db)) {
    editor.host.messageBox(fullDiagramMessage(db, uint32_t(originals.size())), kCaptionTalvex, MessageIcon::Warning);
    return;
  }
  std::vector<Record> copies;
  if (!appendCopies(db, originals, copies)) return exitAfterAllocationFailure(editor);
  relinkCopies(linksOf(originals), copies, NodeAlone::Clone);

  editor.resetEditorReferences();
  editor.highlights.clearHighlightsOnPaint = true;
  editor.edit.lastPointerX = 0, editor.edit.lastPointerY = 0;
  editor.highlights.duplicates = copies;
  for (Record original : originals) editor.highlights.duplicatedLinks.push_back(original.link());
  // The copies are in the diagram now, moved or not: closing must offer to save them.
  editor.diagramChanged = true;
}

void moveDuplicates(Editor& editor) {
  const int32_t dx = editor.edit.pointerDeltaX, dy = editor.edit.pointerDeltaY;
  for (Record copy : editor.highlights.duplicates) moveWhole(copy, dx, dy);
}

// The elements at its ends decide how a wire moves, not its own highlight: a highlighted wire with
// neither end highlighted stays put. The links are sorted so that each record needs only a binary
// search.
void moveHighlighted(Editor& editor) {
  const int32_t dx = editor.edit.pointerDeltaX, dy = editor.edit.pointerDeltaY;
  std::vector<uint32_t> links;
  for (const Record& r : editor.highlights.entries) links.push_back(r.link());
  std::sort(links.begin(), links.end());
  // Link 0 names no element, so a wire end without one never counts as highlighted.
  auto highlighted = [&](uint32_t link) { return link && std::binary_search(links.begin(), links.end(), link); };
  editor.db.forEachInUse([&](Record r) {
    if (!r.isWire()) {
      if (highlighted(r.link())) move(r, dx, dy);
      return;
    }
    const bool start = highlighted(r.ownerLink()), end = highlighted(r.targetLink());
    if (start && end) {
      moveWhole(r, dx, dy);
      return;
    }
    // With one end highlighted, that end and the bend next to it move, while the middle bend and
    // the other end stay, so the wire stretches.
    if (start) {
      moveStart(r, dx, dy);
      moveBend1(r, dx, dy);
    }
    if (end) {
      moveEnd(r, dx, dy);
      moveBend3(r, dx, dy);
    }
  });
  // A pointer event without movement does not mark the diagram as changed.
  if (dx || dy) editor.diagramChanged = true;
}

bool groupFollowsPointer(const Editor& editor) {
  return !editor.highlights.duplicates.empty() || editor.highlights.groupMovePending;
}

void moveGroupWithPointer(Editor& editor) {
  if (editor.edit.editMode != EM_IDLE || !groupFollowsPointer(editor)) return;
  if (!editor.highlights.duplicates.empty())
    moveDuplicates(editor);
  else
    moveHighlighted(editor);
  requestFullRepaint(editor, true);
}

// Callers need not ask whether a group is moving: without one this does nothing. Ending a
// duplicate only empties its two lists; ending a move also drops the highlights and the selection
// and returns to idle mode.
void endGroupMove(Editor& editor) {
  HighlightList& h = editor.highlights;
  // The copies stay where they are.
  if (!h.duplicates.empty()) {
    h.duplicates.clear();
    h.duplicatedLinks.clear();
    return;
  }
  if (!h.groupMovePending) return;
  h.groupMovePending = false;
  h.clearHighlightsOnPaint = true;
  h.clear();
  editor.edit.selectedElement = {};
  editor.edit.editMode = EM_IDLE;
  requestFullRepaint(editor, true);
}

void duplicateSelectedElements(Editor& editor) {
  mouse::abandonNewElement(editor);
  // The cursor is placed while the highlight list still stands, since duplicateHighlighted resets
  // the editor's references.
  placeCursorOnGroup(editor);
  duplicateHighlighted(editor);
}

void moveSelectedElements(Editor& editor) {
  mouse::abandonNewElement(editor);
  placeCursorOnGroup(editor);
  // Nothing moves yet: the flag makes moveGroupWithPointer shift the group on later calls, until
  // endGroupMove clears it.
  editor.highlights.groupMovePending = true;
}

}  // namespace zuv
