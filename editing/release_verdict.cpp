// SPDX-License-Identifier: MIT
// The release verdict of a wire end and the snapping feedback built on it.
#include "editing/release_verdict.h"

#include <array>
#include <cstring>

#include "editing/wire_syntax.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "view/execution_levels.h"
#include "view/hit_testing.h"
#include "view/node_geometry.h"
#include "view/paint_context.h"
#include "view/view_transform.h"

namespace zuv {
namespace {

bool draggedEnd(const EditorState& ed) { return ed.wirePartHit == WP_START || ed.wirePartHit == WP_END; }

// The syntax check the release runs, with the end snapped to the ring for the time of the
// check: the verdict neither shows nor moves anything, so only the wire's own record is put
// back (no copy of the diagram, which would cost a large one dearly on every pointer move).
// The release draws the wire before its check, and a wire that draw marks as closing a call
// cycle is accepted unchecked.
bool syntaxAccepts(Editor& editor, Record element, int ring, bool start, int32_t x, int32_t y) {
  Record wire = editor.edit.pendingElement;
  std::array<uint8_t, kRecordSize> saved;
  std::memcpy(saved.data(), wire.data(), kRecordSize);
  if (start) {
    wire.setX(x), wire.setY(y), wire.setRingNumber(uint8_t(ring));
  } else {
    wire.setTargetLink(element.link());
    wire.setWidth(x), wire.setHeight(y), wire.setEndRingNumber(uint8_t(ring));
  }
  const bool allowed = wireSyntaxVerdict(editor.db, wire).allowed() || drawMarksCallCycle(editor.db, wire);
  std::memcpy(wire.data(), saved.data(), kRecordSize);
  return allowed;
}

ClientRect clientBoxOf(const Editor& editor, Record node, int ring) {
  const RingBox box = ringBox(node, ring);
  const int zoom = viewZoom(editor.db);
  auto x = [&](int64_t w) { return int(worldToView(w, zoom) - editor.view.viewLeft); };
  auto y = [&](int64_t w) { return int(worldToView(w, zoom) - editor.view.viewTop); };
  return {x(box.left), y(box.top), x(box.right), y(box.bottom)};
}

bool sameFeedback(const SnapFeedback& a, const SnapFeedback& b) {
  if (a.active != b.active || a.refused != b.refused || a.hasRing != b.hasRing) return false;
  return !a.hasRing || (a.ring.left == b.ring.left && a.ring.top == b.ring.top && a.ring.right == b.ring.right &&
                        a.ring.bottom == b.ring.bottom);
}

}  // namespace

std::optional<ReleaseVerdict> wireReleaseVerdict(Editor& editor) {
  const EditorState& ed = editor.edit;
  const Record wire = ed.pendingElement;
  if (!wire || !wire.isWire()) return std::nullopt;
  const bool placing = ed.editMode == EM_NEW_PLACING;
  if (!placing && !(ed.editMode == EM_DRAGGING && draggedEnd(ed))) return std::nullopt;
  const bool start = !placing && ed.wirePartHit == WP_START;
  ReleaseVerdict verdict;
  const SnapState snap = editor.view.snap;
  const int wirePart = ed.wirePartHit;
  // A new wire ends on the element under the pointer; a dragged end stays on its node.
  verdict.element = placing ? elementAtPoint(editor, ed.pointerX, ed.pointerY)
                            : editor.db.resolveLink(start ? wire.ownerLink() : wire.targetLink());
  editor.edit.wirePartHit = wirePart;
  if (!verdict.element || verdict.element.elementType() != ET_NODE) {
    editor.view.snap = snap;
    verdict.refused = true;
    return verdict;
  }
  int32_t x = start ? wire.x() : wire.width(), y = start ? wire.y() : wire.height();
  verdict.ring = snapOnto(editor, verdict.element, x, y);
  // Beyond the last ring the point lands on it: the ring a repaint then gives the end.
  if (verdict.ring == 0) verdict.ring = snapOnto(editor, verdict.element, x, y);
  editor.view.snap = snap;
  verdict.refused = !syntaxAccepts(editor, verdict.element, verdict.ring, start, x, y);
  return verdict;
}

void settleWireEnds(Editor& editor, Record wire) {
  if (!wire.isWire()) return;
  // The bytes a draw stores: the start point (offset 36) to the curve cache's last field.
  constexpr size_t kFrom = 36, kSize = 128 - 36;
  // Each draw snaps an end again from where the last one left it; a few draws reach the
  // point that snaps onto itself.
  constexpr int kMostDraws = 4;
  std::array<uint8_t, kSize> before;
  for (int draw = 0; draw < kMostDraws; ++draw) {
    std::memcpy(before.data(), wire.data() + kFrom, kSize);
    scheduleDraw(editor, wire);
    drawPassNow(editor);
    if (std::memcmp(before.data(), wire.data() + kFrom, kSize) == 0) return;
  }
}

void updateSnapFeedback(Editor& editor) {
  SnapFeedback& feedback = editor.view.snapFeedback;
  const SnapFeedback was = feedback;
  const bool wasRefused = feedback.active && feedback.refused;
  feedback = {};
  if (const std::optional<ReleaseVerdict> verdict = wireReleaseVerdict(editor)) {
    feedback.active = true;
    feedback.refused = verdict->refused;
    feedback.hasRing = verdict->ring > 0;
    if (feedback.hasRing) feedback.ring = clientBoxOf(editor, verdict->element, verdict->ring);
  }
  const bool refused = feedback.active && feedback.refused;
  if (refused != wasRefused) editor.host.setCursorShape(refused ? CursorShape::Forbidden : CursorShape::Arrow);
  // The ring is drawn over the picture when the window paints: a changed one needs a paint,
  // which draws nothing new of the diagram unless a pass was asked for.
  if (!sameFeedback(was, feedback)) editor.host.invalidate(false);
}

}  // namespace zuv
