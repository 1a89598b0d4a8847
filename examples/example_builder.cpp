// SPDX-License-Identifier: MIT
// Example diagrams built through the core's element creation, snapping and paint driver.
#include "examples/example_builder.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "database/element_creation.h"
#include "examples/null_surface.h"
#include "files/zuv_format.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "view/paint_context.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

namespace zuv::examples {

namespace {

void fail(const std::string& what) { throw std::runtime_error("example diagram: " + what); }

// The centre of a box of the element's size whose top-left is at `topLeft`.
void placeBox(Record r, Point topLeft) {
  // The size is read from the record, so the kind's defaults must be applied before it is placed.
  // Halves are rounded down: a width of 5 puts the centre 2 to the right of the left edge.
  r.setX(topLeft.x), r.setY(topLeft.y);
  r.setCenterX(topLeft.x + (r.width() >> 1)), r.setCenterY(topLeft.y + (r.height() >> 1));
}

// A small element (comment, condition, action: 4 by 4) with its dot centred on `dot`.
void placeDot(Record r, Point dot) { placeBox(r, {dot.x - (r.width() >> 1), dot.y - (r.height() >> 1)}); }

// The root is looked up through the owner at this moment, so the owner must already be linked to
// its own owner.
void own(Record r, Record owner) {
  r.setOwnerLink(owner.link());
  r.setRootLink(owner.database()->findRootOwner(owner).link());
}

}  // namespace

// Both constructors replace the whole diagram held by the editor, so records obtained from it
// earlier must not be used with the builder.
ExampleBuilder::ExampleBuilder(Editor& editor) : editor_(editor) {
  editor_.db.resetToStartup();
  editor_.db.setProjectNumber(1);
}

ExampleBuilder::ExampleBuilder(Editor& editor, std::vector<uint8_t> templateImage) : editor_(editor) {
  editor_.db.replaceBlock(std::move(templateImage));
  editor_.db.setProjectNumber(1);
}

DiagramDatabase& ExampleBuilder::db() { return editor_.db; }

Record ExampleBuilder::take() {
  // The editor's own way of taking a record: the first free one, else a new one.
  Record r = addElement(editor_.db, editor_.host, false);
  if (!r) fail("no record could be added");
  return r;
}

Record ExampleBuilder::node(std::string_view label, Point centre, int rings, uint8_t functionKind,
                            std::string_view returned, std::string_view passed) {
  Record r = take();
  // The defaults come first because placeBox needs the size they set, and because the style flag
  // below is added to the default flags instead of replacing them.
  applyNodeDefaults(r);
  placeBox(r, {centre.x - (r.width() >> 1), centre.y - (r.height() >> 1)});
  r.setRingCount(uint8_t(rings));
  r.setFunctionKind(functionKind);
  r.setLabel(label);
  r.setStyleFlags(uint8_t(r.styleFlags() | 0x80));  // label is the function name
  r.setReturnedType(returned);
  r.setPassedParams(passed);
  return r;
}

// Ring 1 lies on the node's centre and each further ring is one step on. With the centre at (100,
// 100) and a step of (40, 0), ring 3 is at (180, 100).
Point ExampleBuilder::ringCentre(Record node, int ring) {
  return {node.centerX() + node.ringStepX() * (ring - 1), node.centerY() + node.ringStepY() * (ring - 1)};
}

Record ExampleBuilder::comment(Point dot, std::string_view text, Record node, int ring) {
  Record r = take();
  applyCommentDefaults(r);
  // Given a node, the ring must be given too, since the default of 0 is refused by ringElement.
  // Without a node the comment gets no owner.
  if (node) return ringElement(r, node, ring, dot, text);
  placeDot(r, dot);
  r.setElementText(text);
  return r;
}

Record ExampleBuilder::ringElement(Record r, Record node, int ring, Point dot, std::string_view text) {
  // Rings count from 1 to the node's ring count. The record is already taken when this throws, so
  // the diagram should be abandoned, not finished.
  if (ring < 1 || ring > node.ringCount()) fail("no ring " + std::to_string(ring) + " on " + std::string(node.label()));
  own(r, node);
  r.setRingNumber(uint8_t(ring));
  placeDot(r, dot);
  r.setElementText(text);
  return r;
}

Record ExampleBuilder::condition(Record node, int ring, Point dot, std::string_view text, uint8_t kind) {
  Record r = take();
  applyConditionDefaults(r);
  r.setMarkFlags(kind);
  return ringElement(r, node, ring, dot, text);
}

Record ExampleBuilder::action(Record node, int ring, Point dot, std::string_view text, bool exitAfter) {
  Record r = take();
  applyActionDefaults(r);
  if (exitAfter) r.setStyleFlags(uint8_t(r.styleFlags() | 0x20));
  return ringElement(r, node, ring, dot, text);
}

Record ExampleBuilder::data(Record owner, uint8_t kind, std::string_view name, Point topLeft) {
  Record r = take();
  applyDataDefaults(r, kind);
  own(r, owner);
  // The owner's count must grow with each data element linked to it. It is stored in a byte, so it
  // would wrap to 0 after 255.
  owner.setChildDataCount(uint8_t(owner.childDataCount() + 1));
  placeBox(r, topLeft);
  r.setLabel(name);
  return r;
}

Record ExampleBuilder::variable(Record owner, std::string_view name, Point topLeft, uint8_t type,
                                std::string_view initialValue) {
  Record r = data(owner, DK_SIMPLE, name, topLeft);
  r.setDataTypeIndex(type);
  r.setInitialValue(initialValue);
  r.setStatus(uint8_t(r.status() | 0x40));
  return r;
}

Record ExampleBuilder::fileDeclaration(Record owner, std::string_view name, Point topLeft, std::string_view text) {
  Record r = data(owner, DK_GENERIC, name, topLeft);
  r.setLayoutFlags(3);
  r.setInitializerText(text);
  return r;
}

Record ExampleBuilder::makeIcon(Point topLeft, std::string_view label) {
  Record r = take();
  applyMakeIconDefaults(r);
  placeBox(r, topLeft);
  r.setLabel(label);
  return r;
}

void ExampleBuilder::listNodes(Record makeIcon, std::initializer_list<Record> nodes) {
  std::string list;
  // Element numbers are joined with commas in the order given, for example "3,5". The list
  // replaces an earlier one, and an empty list clears it.
  for (Record n : nodes) list += (list.empty() ? "" : ",") + std::to_string(n.elementNumber());
  makeIcon.setFilespec(list);
}

void ExampleBuilder::showColourCodedRings() { db().setDisplayPrefs(uint8_t(db().displayPrefs() | 0x01)); }

Point ExampleBuilder::terminal(Record element, int ring, Point toward) {
  int32_t x = toward.x, y = toward.y;
  // The hint is shared view state, so it is set again before each snap to pick the ring meant
  // here. The coordinates go in as the point to aim from and come back as the snapped terminal.
  editor_.view.snap.snapRingHint = ring;
  snapOnto(editor_, element, x, y);
  return {x, y};
}

Record ExampleBuilder::wire(uint16_t type, Record from, int fromRing, Record to, int toRing, int bulge) {
  if (fromRing > from.ringCount() || toRing > to.ringCount()) fail("a wire end names a ring its node lacks");
  // Both terminals are found before the record is taken, so the unfinished wire is not yet in the
  // diagram while they snap. Each aims at the centre of the opposite ring.
  const Point start = terminal(from, fromRing, ringCentre(to, toRing));
  const Point end = terminal(to, toRing, ringCentre(from, fromRing));
  Record r = take();
  r.setX(start.x), r.setY(start.y);
  applyWireDefaults(r, type);
  own(r, from);
  r.setTargetLink(to.link());
  // A wire stores its end point in width and height. The end, links, rings and bend points are
  // written after the defaults, so those cannot overwrite them.
  r.setWidth(end.x), r.setHeight(end.y);
  r.setRingNumber(uint8_t(fromRing));
  r.setEndRingNumber(uint8_t(toRing));
  // Bend points on the line between the ends, pushed sideways along a parabola.
  const double dx = end.x - start.x, dy = end.y - start.y, length = std::max(1.0, std::hypot(dx, dy));
  auto along = [&](double t) {
    // The push is 0 at both ends, the full bulge in the middle and three quarters of it at the
    // outer bend points. From (0, 0) to (100, 0) with a bulge of 20, the points are (25, -15),
    // (50, -20) and (75, -15).
    const double side = 4 * t * (1 - t) * bulge;
    return Point{int32_t(std::lround(start.x + dx * t + dy / length * side)),
                 int32_t(std::lround(start.y + dy * t - dx / length * side))};
  };
  const Point p1 = along(0.25), mid = along(0.5), p3 = along(0.75);
  r.setWirePoint1X(p1.x), r.setWirePoint1Y(p1.y);
  r.setCenterX(mid.x), r.setCenterY(mid.y);
  r.setWirePoint3X(p3.x), r.setWirePoint3Y(p3.y);
  // The requested rings are remembered because painting may change the ones in the record; finish
  // compares the two.
  wires_.push_back({r, fromRing, toRing});
  return r;
}

std::vector<uint8_t> ExampleBuilder::finish(Point viewOrigin) {
  DiagramDatabase& db = editor_.db;
  db.setZoomLevel(0);
  editor_.view.viewLeft = viewOrigin.x;
  editor_.view.viewTop = viewOrigin.y;
  onViewSize(editor_, kDefaultClientWidth, kDefaultClientHeight);
  // Full repaints until the renderers ask for no follow-up: levels and ends have settled.
  NullSurface surface;
  drawInFullOnNextPaint(editor_);
  // Each paint may ask for another one, so the loop runs until none is pending. The cap of 16
  // turns a diagram that never settles into an error instead of an endless loop.
  for (int paint = 0; paint < 16 && editor_.redraw.redrawState != REDRAW_NONE; ++paint) paintDiagram(editor_, surface);
  if (editor_.redraw.redrawState != REDRAW_NONE) fail("the paints did not settle");
  // The rings are compared only after the last paint, when the records hold their final values.
  for (const PlacedWire& w : wires_)
    if (w.wire.ringNumber() != w.fromRing || w.wire.endRingNumber() != w.toRing)
      fail("wire " + std::to_string(w.wire.index()) + " snapped onto another ring");
  // This must come before the copy, so that the returned bytes include what it writes. The result
  // is a copy and does not change with later edits.
  prepareForSave(db, editor_.view.viewLeft, editor_.view.viewTop);
  return std::vector<uint8_t>(db.data(), db.data() + db.databaseSize());
}

}  // namespace zuv::examples
