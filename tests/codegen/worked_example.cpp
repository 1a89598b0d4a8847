// SPDX-License-Identifier: MIT
// The reference example diagram.
#include "worked_example.h"

namespace zuv::test {

// Assembles the diagram in an order that fixes the element numbers: main takes 3 and show 7, then
// numbering goes back to 0 for main's contents and skips to 4 so that the call does not collide
// with main.
WorkedExample buildWorkedExample(DiagramBuilder& build) {
  DiagramDatabase& db = build.db();
  db.setSourcePrelude("");
  db.setProjectNumber(1);
  WorkedExample e;
  build.skipTo(3);
  e.main = build.node("main", 1, 2);
  build.skipTo(7);
  e.show = build.node("show", 1, 1);
  e.show.setKindFlags(0x02);
  e.show.setStyleFlags(0x80);
  e.show.setPassedParams("U8 v");
  build.skipTo(0);
  e.x = build.data(e.main, DK_SIMPLE, "x");
  e.x.setDataTypeIndex(1);
  e.x.setInitialValue("5");
  e.condition = build.condition(e.main, 2, "x>0");
  e.action = build.action(e.main, 2, "x--");
  build.skipTo(4);
  e.call = build.wire(ET_SYNC_WIRE_2WAY, e.main, 2, e.show, 1, "x", "");
  e.showAction = build.action(e.show, 1, "P1=v");
  return e;
}

}  // namespace zuv::test
