// SPDX-License-Identifier: MIT
// Copy and paste of elements, and "Select all".
#include "editing/element_clipboard.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>

#include "database/number_format.h"
#include "database/record_flags.h"
#include "editing/group_operations.h"
#include "editing/mouse_editor.h"
#include "editing/selection_modes.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

// Turns the highlighted or selected records into a byte list that can leave the diagram, and turns
// such a list back into records. Copying widens the choice to owned elements and writes each
// record behind its old link. Pasting checks the list before it touches the diagram, appends the
// records and gives the old links to relinkCopies, so that the copies name each other. The
// survivors go into highlights.duplicates, from where the group move carries them with the
// pointer.
constexpr char kMagic[8] = {'Z', 'U', 'V', 'E', 'L', 'E', 'M', '1'};
// The header is 16 bytes: the magic at 0, the record size at 8 and the count at 12, the offsets
// that pasteElements reads.
constexpr size_t kHeaderBytes = sizeof(kMagic) + 8, kEntryBytes = 4 + kRecordSize;

void putU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
uint32_t getU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The elements to copy in record order: the chosen ones and, again and again, every
// element one of them owns; wires only with the elements at both of their ends.
std::vector<Record> withWhatTheyOwn(Editor& editor, const std::vector<Record>& chosen) {
  DiagramDatabase& db = editor.db;
  std::unordered_set<uint32_t> in;
  for (const Record& r : chosen) in.insert(r.link());
  // An owned element may be stored before its owner, so one pass is not enough. If 1 is chosen, 5
  // belongs to 1 and 3 belongs to 5, the first pass adds 5, the second adds 3, and the third adds
  // nothing and ends the loop.
  for (bool grew = true; grew;) {
    grew = false;
    db.forEachInUse([&](Record r) {
      if (r.elementType() == ET_INVALID || in.count(r.link()) || !in.count(r.ownerLink())) return;
      // A wire left out here is tried again in the next pass, when its target may have come in. A
      // wire that was chosen itself is already in the set and skips this test.
      if (r.isWire() && !in.count(r.targetLink())) return;
      in.insert(r.link());
      grew = true;
    });
  }
  std::vector<Record> out;
  db.forEachInUse([&](Record r) {
    if (in.count(r.link())) out.push_back(r);
  });
  return out;
}

}  // namespace

CopiedElements copyElements(Editor& editor) {
  std::vector<Record> chosen = editor.highlights.entries;
  if (chosen.empty() && editor.edit.selectedElement) chosen.push_back(editor.edit.selectedElement);
  if (chosen.empty()) {
    editor.host.messageBox(kNothingToCopyMessage, "", MessageIcon::Warning);
    return {};
  }
  const std::vector<Record> records = withWhatTheyOwn(editor, chosen);
  std::vector<uint8_t> out(kMagic, kMagic + sizeof(kMagic));
  putU32(out, kRecordSize);
  putU32(out, uint32_t(records.size()));
  for (const Record& r : records) {
    putU32(out, r.link());
    out.insert(out.end(), r.data(), r.data() + kRecordSize);
  }
  return {out, records};
}

void pasteElements(Editor& editor, std::span<const uint8_t> bytes) {
  // The size test comes first because the reads at 8 and 12 need a full header. Dividing the rest
  // by the entry size, instead of multiplying the count, cannot overflow on a huge count; the
  // remainder test refuses a partial entry at the end.
  const bool wellFormed = bytes.size() >= kHeaderBytes && std::equal(kMagic, kMagic + sizeof(kMagic), bytes.begin()) &&
                          getU32(&bytes[8]) == kRecordSize && getU32(&bytes[12]) > 0 &&
                          (bytes.size() - kHeaderBytes) / kEntryBytes == getU32(&bytes[12]) &&
                          (bytes.size() - kHeaderBytes) % kEntryBytes == 0;
  if (!wellFormed) {
    editor.host.messageBox(kNoElementsToPasteMessage, "", MessageIcon::Warning);
    return;
  }
  const size_t count = getU32(&bytes[12]);
  DiagramDatabase& db = editor.db;
  if (!db.hasValidLayout() || db.recordCount() + count > kMaxRecords) {
    editor.host.messageBox(kNoRoomToPasteMessage, "", MessageIcon::Warning);
    return;
  }
  mouse::abandonNewElement(editor);
  endGroupMove(editor);
  std::vector<uint32_t> originals;
  std::vector<Record> copies;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* entry = &bytes[kHeaderBytes + i * kEntryBytes];
    const Record copy = appendCopy(db, entry + 4);
    if (!copy) {
      // All or nothing: what was appended goes again.
      db.resize(kHeaderSize + (db.recordCount() - copies.size()) * kRecordSize);
      // The count still includes the appended copies here: with 10 records and 3 appended before
      // the failure, 13 - 3 gives 10 again.
      db.setRecordCount(uint16_t(db.recordCount() - copies.size()));
      editor.host.messageBox(kNoRoomToPasteMessage, "", MessageIcon::Warning);
      requestFullRepaint(editor, true);
      return;
    }
    originals.push_back(getU32(entry));
    copies.push_back(copy);
  }
  relinkCopies(originals, copies, NodeAlone::Free);
  // Records from outside are in use only as far as they say, and only with a known type.
  std::vector<Record> kept;
  // This has to follow relinkCopies, which sets a copy's status to 0 when an element it needs was
  // not in the list.
  for (Record c : copies)
    if (c.isInUse() && c.elementType() != ET_INVALID) kept.push_back(c);

  editor.resetEditorReferences();
  // The group starts at the pointer when the window shows it, else in the window's middle,
  // with the cursor on its first element, and follows the pointer from there.
  const ViewState& v = editor.view;
  const Point at = worldToDevice(editor, editor.edit.pointerX, editor.edit.pointerY);
  const bool inView = at.x >= 0 && at.y >= 0 && at.x < v.clientWidth && at.y < v.clientHeight;
  const Point target = inView ? Point{editor.edit.pointerX, editor.edit.pointerY}
                              : clientToWorld(editor, v.clientWidth / 2, v.clientHeight / 2);
  if (!kept.empty()) {
    const Record first = kept.front();
    const bool wire = first.isWire();
    const int32_t dx = wrapToInt32(int64_t(target.x) - (wire ? first.centerX() : first.x()));
    const int32_t dy = wrapToInt32(int64_t(target.y) - (wire ? first.centerY() : first.y()));
    // One offset for all keeps the group's shape: with the first at x 100, another at 130 and the
    // target at 500, dx is 400 and they land on 500 and 530.
    for (Record c : kept) moveWhole(c, dx, dy);
    const Point cursor = worldToDevice(editor, target.x, target.y);
    editor.host.moveCursor(cursor.x, cursor.y);
  }
  editor.highlights.clearHighlightsOnPaint = true;
  editor.highlights.duplicates = kept;
  editor.edit.lastPointerX = 0, editor.edit.lastPointerY = 0;
  editor.diagramChanged = true;
  requestFullRepaint(editor, true);
}

void selectAllElements(Editor& editor) {
  size_t leftOut = 0;
  editor.edit.selectedElement = {};
  if (editor.edit.editMode == EM_SELECTED) editor.edit.editMode = EM_IDLE;
  editor.db.forEachInUse([&](Record r) {
    if (r.elementType() == ET_INVALID || editor.highlights.contains(r)) return;
    // The walk goes on after a refusal, so that the message can give the full number left out.
    if (!editor.highlights.add(r)) {
      ++leftOut;
      return;
    }
    r.setMarkFlags(uint8_t(r.markFlags() | kMarkHighlight));
  });
  editor.highlights.clearHighlightsOnPaint = false;
  requestFullRepaint(editor, true);
  if (leftOut)
    editor.host.messageBox("Select all highlighted the first " + std::to_string(HighlightList::kMaxEntries) +
                               " elements; " + std::to_string(leftOut) + (leftOut == 1 ? " was" : " were") +
                               " left out (no more can be highlighted at once).",
                           "", MessageIcon::Information);
}

}  // namespace zuv
