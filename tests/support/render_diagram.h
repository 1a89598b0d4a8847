// SPDX-License-Identifier: MIT
// Diagrams for the renderer tests, built with the element defaults of the "Elements"
// menu and placed by writing record fields, plus helpers that draw one element or run
// paints until the redraw protocol rests.
#pragma once

#include <string_view>

#include "database/element_creation.h"
#include "database/element_handlers.h"
#include "session/editor.h"
#include "session/repaint.h"
#include "support/fake_host.h"
#include "support/recording_surface.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"

namespace zuv::test {

class RenderDiagram {
 public:
  FakeHost host;
  Editor editor{host};
  DiagramDatabase& db = editor.db;

  // The empty template, every element drawn (no visibility test), concentric nodes.
  RenderDiagram() {
    db.resetToTemplate();
    db.setScrollPrefs(0x08);
    db.setDisplayPrefs(0x00);
  }

  Record append() { return addElement(editor.db, editor.host, true); }

  // A concentric node (or a totem pole with layout 0x04 / 0x0C) centred on (cx, cy).
  Record node(int32_t cx, int32_t cy, uint8_t rings = 1, uint8_t layoutPrefs = 0x00) {
    db.setDisplayPrefs(uint8_t((db.displayPrefs() & ~0x0C) | layoutPrefs));
    Record r = append();
    applyNodeDefaults(r);
    r.setRingCount(rings);
    place(r, cx - 16, cy - 16);
    return r;
  }

  // A wire of any type from `start` on `from` to `end` on `to`, bends on the straight line.
  Record wire(uint16_t type, Record from, Point start, Record to, Point end) {
    Record r = append();
    applyWireDefaults(r, type == ET_SIGNAL_WIRE_2WAY || type == ET_SIGNAL_WIRE ? type : uint16_t(ET_SYNC_WIRE));
    r.setElementType(type);
    r.setOwnerLink(from ? from.link() : 0);
    r.setTargetLink(to ? to.link() : 0);
    r.setX(start.x), r.setY(start.y), r.setWidth(end.x), r.setHeight(end.y);
    auto along = [&](int q) {
      return Point{start.x + (end.x - start.x) * q / 4, start.y + (end.y - start.y) * q / 4};
    };
    r.setWirePoint1X(along(1).x), r.setWirePoint1Y(along(1).y);
    r.setCenterX(along(2).x), r.setCenterY(along(2).y);
    r.setWirePoint3X(along(3).x), r.setWirePoint3Y(along(3).y);
    // Placement leaves the rings the ends were snapped onto.
    auto ringAt = [&](Record e, Point p) {
      editor.view.snap.snapRingHint = 0;
      return e ? uint8_t(snapOnto(editor, e, p.x, p.y)) : uint8_t(1);
    };
    r.setRingNumber(ringAt(from, start));
    r.setEndRingNumber(ringAt(to, end));
    r.setStatus(0x01);  // parameters hidden
    return r;
  }

  Record data(uint8_t kind, Record owner, int32_t x, int32_t y) {
    Record r = append();
    applyDataDefaults(r, kind);
    own(r, owner);
    place(r, x, y);
    return r;
  }

  Record hardware(Record owner, int32_t x, int32_t y) {
    Record r = append();
    applyHardwareDefaults(r);
    own(r, owner);
    place(r, x, y);
    return r;
  }

  Record comment(int32_t x, int32_t y, std::string_view text, Record owner = {}) {
    Record r = append();
    applyCommentDefaults(r);
    own(r, owner);
    place(r, x, y);
    r.setElementText(text);
    return r;
  }

  // A condition (kind 1 "?" or 2 "??") or action on a ring of its owner node.
  Record condition(Record owner, uint8_t ring, int32_t x, int32_t y, uint8_t kind, std::string_view text = {}) {
    Record r = append();
    applyConditionDefaults(r);
    r.setMarkFlags(kind);
    ringElement(r, owner, ring, x, y, text);
    return r;
  }

  Record action(Record owner, uint8_t ring, int32_t x, int32_t y, bool exit, std::string_view text = {}) {
    Record r = append();
    applyActionDefaults(r);
    if (exit) r.setStyleFlags(0x20);
    ringElement(r, owner, ring, x, y, text);
    return r;
  }

  Record icon(uint16_t type, int32_t x, int32_t y, Record owner = {}) {
    Record r = append();
    if (type == ET_EXEC_ICON) applyExecIconDefaults(r);
    if (type == ET_TEXTFILE_ICON) applyTextFileIconDefaults(r);
    if (type == ET_MAKE_ICON) applyMakeIconDefaults(r);
    own(r, owner);
    place(r, x, y);
    return r;
  }

  // Puts the box's top-left at (x, y) and the reference point at its centre.
  static void place(Record r, int32_t x, int32_t y) {
    r.setX(x), r.setY(y);
    r.setCenterX(x + (r.width() >> 1)), r.setCenterY(y + (r.height() >> 1));
  }

 private:
  void own(Record r, Record owner) {
    if (!owner) return;
    r.setOwnerLink(owner.link());
    r.setRootLink(db.findRootOwner(owner).link());
  }
  void ringElement(Record r, Record owner, uint8_t ring, int32_t x, int32_t y, std::string_view text) {
    own(r, owner);
    r.setRingNumber(ring);
    place(r, x, y);
    r.setElementText(text);
    r.setStatus(text.empty() ? 0x01 : 0x21);
  }
};

// Draws one element as the paint driver's pass would (the pass's pen, brush and text
// colour, the element's font) and returns what was drawn.
inline RecordingSurface drawOne(Editor& editor, Record element, int pass = REDRAW_DRAW) {
  RecordingSurface s;
  if (pass == REDRAW_ERASE) {
    s.selectBrush(Brush::white());
    s.selectPen(Pen{3, kWhite});
    s.setTextColor(kWhite);
  } else {
    s.selectBrush(Brush::hollow());
  }
  s.setTextBackground(TextBackground::Transparent);
  PaintContext ctx(editor, s, pass);
  drawElement(ctx, element);
  return s;
}

// Full repaints, and the follow-up paints they ask for, until none is asked for or
// maxPaints have run; returns the number of paints and leaves the last one's calls.
inline int paintUntilSettled(Editor& editor, RecordingSurface& s, int maxPaints = 50) {
  drawInFullOnNextPaint(editor);
  int paints = 0;
  while (editor.redraw.redrawState != REDRAW_NONE && paints < maxPaints) {
    s.clear();
    paintDiagram(editor, s);
    ++paints;
  }
  return paints;
}

}  // namespace zuv::test
