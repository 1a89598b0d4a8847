// SPDX-License-Identifier: MIT
// The mouse editor's repaint requests and the pointer hit-test walk.
#include "editing/repaint_requests.h"

#include <cstdlib>

#include "database/record_flags.h"
#include "session/editor.h"
#include "view/paint_driver.h"

namespace zuv {
namespace {

bool isLiveElement(Record r) { return r.elementType() != ET_INVALID; }

// The comparison is strict and in 64 bits, so 32-bit coordinates cannot overflow when subtracted:
// with range 100, a distance of 99 passes and 100 does not.
bool within(int64_t a, int64_t b, int64_t range) { return std::llabs(a - b) < range; }

}  // namespace

void scheduleDrawNearby(Editor& editor) {
  const int64_t px = editor.edit.pointerX, py = editor.edit.pointerY;
  editor.db.forEachInUse([&](Record r) {
    if (!isLiveElement(r)) return;
    if (within(r.centerX(), px, 100) && within(r.centerY(), py, 100)) scheduleRepairDraw(editor, r);
    // A wire's width and height hold its end point, not a size, so both ends are compared with the
    // pointer directly.
    if ((r.styleFlags() & kStyleWire) &&
        ((within(r.x(), px, 40) && within(r.y(), py, 40)) || (within(r.width(), px, 40) && within(r.height(), py, 40))))
      scheduleRepairDraw(editor, r);
  });
}

}  // namespace zuv
