// SPDX-License-Identifier: MIT
// Dispatch through every row of the handler table: a record of each kind, and of each
// reserved row, is drawn, hit, snapped and deleted as its row says.
#include <gtest/gtest.h>

#include "database/element_deletion.h"
#include "support/render_diagram.h"
#include "view/view_handlers.h"

namespace zuv {
namespace {

using test::DrawOp;
using test::RenderDiagram;

// Expected outcome of one record's pass through draw, hit-test, snap and delete; expectBehaviour
// compares each flag with what the operation actually did.
struct Behaviour {
  bool draws;    // draws something (the kind's mark when it has one)
  bool hits;     // a hit at the reference point finds the element
  bool snaps;    // a far point is moved onto the element
  bool deletes;  // deletion frees the record
};

// Runs the four operations on one record in a fixed order. Deletion comes last because the earlier
// steps need the record still in use, so a caller must treat r as spent afterwards.
void expectBehaviour(RenderDiagram& d, Record r, const Behaviour& b) {
  const test::RecordingSurface drawn = test::drawOne(d.editor, r);
  EXPECT_EQ(!drawn.calls.empty(), b.draws);
  const ViewHandlerRow& row = viewHandlersOf(r);
  // The hit-test has to return this very record; finding nothing or another record counts as no
  // hit.
  EXPECT_EQ(row.hitTestElement(d.editor, r, r.centerX(), r.centerY()) == r, b.hits);
  // Checked whatever b.hits says: even a row that reports hits must miss 1000 units away on both
  // axes.
  EXPECT_FALSE(row.hitTestElement(d.editor, r, r.centerX() + 1000, r.centerY() + 1000));
  // The start point is well off the centre, so a snap shows up as a change in either coordinate.
  // The handler's return value is not looked at.
  int32_t x = r.centerX() + 500, y = r.centerY() + 300;
  row.snapToElement(d.editor, r, x, y);
  EXPECT_EQ(x != r.centerX() + 500 || y != r.centerY() + 300, b.snaps);
  (void)deleteElement(d.db, r);
  EXPECT_EQ(!r.isInUse(), b.deletes);
}

TEST(HandlerRows, EveryKindIsDrawnHitSnappedAndDeletedByItsOwnOperations) {
  struct Case {
    const char* kind;
    // Receives the owner node to attach to; builders of free-standing kinds ignore it.
    Record (*build)(RenderDiagram&, Record node);
    DrawOp mark;
  } cases[] = {
      {"node", [](RenderDiagram& d, Record) { return d.node(400, 400); }, DrawOp::Ellipse},
      {"data", [](RenderDiagram& d, Record n) { return d.data(DK_SIMPLE, n, 60, 60); }, DrawOp::Rectangle},
      {"hardware", [](RenderDiagram& d, Record n) { return d.hardware(n, 60, 160); }, DrawOp::Rectangle},
      {"comment", [](RenderDiagram& d, Record) { return d.comment(60, 260, "note"); }, DrawOp::MultiLineText},
      {"condition", [](RenderDiagram& d, Record n) { return d.condition(n, 1, 160, 60, 0, "x > 0"); }, DrawOp::MultiLineText},
      {"action", [](RenderDiagram& d, Record n) { return d.action(n, 1, 160, 160, false, "x = 0"); }, DrawOp::Text},
      {"wire", [](RenderDiagram& d, Record n) { return d.wire(ET_SYNC_WIRE, n, {116, 100}, {}, {300, 300}); },
       DrawOp::Bezier},
      {"exec icon", [](RenderDiagram& d, Record) { return d.icon(ET_EXEC_ICON, 260, 60); }, DrawOp::Ellipse},
      {"text-file icon", [](RenderDiagram& d, Record) { return d.icon(ET_TEXTFILE_ICON, 260, 160); }, DrawOp::Ellipse},
      {"make icon", [](RenderDiagram& d, Record) { return d.icon(ET_MAKE_ICON, 260, 260); }, DrawOp::Ellipse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    RenderDiagram d;
    Record owner = d.node(100, 100);
    Record r = c.build(d, owner);
    // The mark only has to be among the recorded calls, and this must run before expectBehaviour
    // deletes the record.
    EXPECT_FALSE(test::drawOne(d.editor, r).of(c.mark).empty());
    expectBehaviour(d, r, {true, true, true, true});
  }
}

TEST(HandlerRows, ReservedRowsAndBadOffsetsDispatchToTheirOperations) {
  struct Case {
    // Offset into the handler table, where rows are 24 apart. The reserved rows span 240 to 408; 1
    // falls between rows and 432 (18 * 24) lies one step past the last, so both expect nothing to
    // happen and the record to stay in use.
    uint32_t handlerRow;
    Behaviour behaviour;
  } cases[] = {
      {10 * 24, {false, false, true, true}},  {11 * 24, {false, false, true, true}},
      {12 * 24, {false, true, false, true}},  {13 * 24, {false, true, true, false}},
      {14 * 24, {false, false, true, true}},  {15 * 24, {false, false, true, true}},
      {16 * 24, {false, true, true, false}},  {17 * 24, {false, false, true, false}},
      {1, {false, false, false, false}},      {432, {false, false, false, false}},
      {0xFFFFFFFF, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handlerRow);
    // A fresh diagram per case keeps a record that survives deletion, as with row 13 * 24, out of
    // the next case.
    RenderDiagram d;
    Record r = d.node(400, 400);
    // The record is otherwise an ordinary node, so differences between cases come from the row
    // alone.
    r.setHandlerRow(c.handlerRow);
    expectBehaviour(d, r, c.behaviour);
  }
}

}  // namespace
}  // namespace zuv
