// SPDX-License-Identifier: MIT
// A diagram holding every element kind and every wire type, for the whole-picture tests
// of zuv render (tests/fixtures/render/showcase.zuv is written from it).
#pragma once

#include <fstream>
#include <string>

#include "files/zuv_format.h"
#include "support/diagram_builder.h"  // writeDiagramFile
#include "support/render_diagram.h"

namespace zuv::test {

inline Point east(Record n, int ring) { return {n.centerX() + 16 + 8 * (ring - 1), n.centerY()}; }
inline Point west(Record n, int ring) { return {n.centerX() - 16 - 8 * (ring - 1), n.centerY()}; }
inline Point south(Record n, int ring) { return {n.centerX(), n.centerY() + 16 + 8 * (ring - 1)}; }
inline Point north(Record n, int ring) { return {n.centerX(), n.centerY() - 16 - 8 * (ring - 1)}; }

inline Record named(Record r, std::string_view label) {
  r.setLabel(label);
  r.setStatus(uint8_t(r.status() | 0x21));
  return r;
}

inline void buildShowcase(RenderDiagram& d) {
  DiagramDatabase& db = d.db;
  // Nodes: a public function with three rings, in-line code, a function, an ISR, a
  // library function, a command node, totem poles growing down and up, and a clone.
  const Record boot = named(d.node(-100, 120, 2), "boot");
  boot.setFunctionKind(1);
  const Record main = named(d.node(100, 120, 3), "main");
  main.setFunctionKind(1);
  main.setKindFlags(0x04);
  const Record step = named(d.node(320, 120, 2), "step");
  const Record calc = named(d.node(520, 120), "calc");
  calc.setFunctionKind(1);
  calc.setStyleFlags(0x04);
  calc.setColor(rgb(255, 255, 160));
  const Record task = named(d.node(700, 300), "task2");
  task.setFunctionKind(2);
  const Record lib = named(d.node(700, 470), "lib");
  lib.setFunctionKind(3);
  lib.setKindFlags(0x06);
  const Record cmd = named(d.node(860, 120), "cmd");
  cmd.setStyleFlags(0x10);
  const Record tp = named(d.node(320, 300, 3, 0x08), "tp");
  tp.setFunctionKind(1);
  const Record up = named(d.node(520, 560, 2, 0x04), "up");
  up.setFunctionKind(1);
  const Record copy = named(d.node(100, 620), "main");
  copy.setRingCount(3);
  copy.setFunctionKind(1);
  copy.setOwnerLink(main.link());
  copy.setRootLink(main.link());
  main.setChildNodeCount(1);

  // Wires of every type: execution flow (1-way, inter-task, both 2-way codes), signals
  // (1-way and 2-way), data, hardware and mutual exclusion.
  d.wire(ET_SYNC_WIRE, boot, east(boot, 2), main, west(main, 1));
  d.wire(ET_SYNC_WIRE, main, east(main, 3), step, west(step, 1));
  const Record call = d.wire(ET_SYNC_WIRE_2WAY, step, east(step, 2), calc, west(calc, 1));
  call.setStatus(0x21);
  call.setWirePassedParams("x, y");
  call.setWireReturnParam("r");
  d.wire(ET_SYNC_WIRE_2WAY_B, main, south(main, 2), tp, north(tp, 1));
  const Record inter = d.wire(ET_SYNC_WIRE, calc, south(calc, 1), task, north(task, 1));
  inter.setStyleFlags(0x21);
  d.wire(ET_SIGNAL_WIRE, tp, {336, 342}, up, {504, 560});
  d.wire(ET_SIGNAL_WIRE_2WAY, tp, {336, 384}, lib, west(lib, 1));
  d.wire(ET_MUTEX_WIRE, calc, east(calc, 1), cmd, west(cmd, 1));

  // Data elements of every kind and storage class, members, fills and tags.
  const Record count = named(d.data(DK_SIMPLE, main, 20, 200), "count");
  count.setDataTypeIndex(1);
  count.setStatus(0x61);
  count.setInitialValue("0");
  named(d.data(DK_POINTER, main, 20, 240), "p");
  const Record pos = named(d.data(DK_STRUCTURE, main, 140, 200), "pos");
  const Record xs = named(d.data(DK_ARRAY, pos, 160, 250), "xs");
  xs.setDataTypeIndex(3);
  named(d.data(DK_STRUCTURE, pos, 160, 280), "msg").setDataTypeIndex(2);
  const Record decl = named(d.data(DK_GENERIC, main, 40, 10), "decl");
  decl.setLayoutFlags(0x02);
  const Record shared = named(d.data(DK_SIMPLE, calc, 560, 20), "shared_v");
  shared.setElementType(ET_SHARED_DATA);
  shared.setStyleFlags(0x40);
  const Record pool = named(d.data(DK_ARRAY, {}, 620, 190), "pool");
  pool.setElementType(ET_SHARED_DATA);
  pool.setStyleFlags(0x00);
  const Record temp = named(d.data(DK_SIMPLE, calc, 460, 190), "tmp");
  temp.setElementType(ET_SHARED_DATA);
  temp.setStyleFlags(0x80);
  const Record local = named(d.data(DK_SIMPLE, step, 240, 20), "local");
  local.setStyleFlags(0x24);
  local.setColor(rgb(160, 255, 160));
  const Record ext = named(d.data(DK_SIMPLE, step, 380, 20), "ext_v");
  ext.setStatus(0x25);
  ext.setMarkFlags(0x80);  // highlighted

  // Hardware interfaces: one read by a normal function (the arrow), one shareable public.
  named(d.hardware(calc, 600, 80), "ADC").setFunctionKind(1);
  const Record port = named(d.hardware(task, 800, 350), "PORT");
  port.setElementType(ET_SHARED_HARDWARE);
  port.setStyleFlags(0x40);
  port.setFunctionKind(1);
  d.wire(ET_DATA_WIRE, pool, {646, 204}, task, west(task, 1));
  d.wire(ET_HARDWARE_WIRE, port, {800, 350}, task, east(task, 1));

  // Comments, conditions and actions on either side of their nodes.
  d.comment(-120, 300, "Every element kind\r\nand wire type & more").setStatus(0x21);
  d.comment(420, 400, "a totem pole", tp).setStatus(0x21);
  d.condition(main, 2, 140, 90, 1, "x > 0");
  d.condition(tp, 2, 250, 340, 2, "busy()");
  d.action(calc, 1, 550, 150, false, "y = 2;");
  d.action(step, 2, 270, 160, true, "done();");

  // Icons: execution, text file (free and included), make.
  named(d.icon(ET_EXEC_ICON, 840, 440), "run");
  named(d.icon(ET_TEXTFILE_ICON, 840, 540), "notes");
  named(d.icon(ET_TEXTFILE_ICON, -60, 420, main), "hdr");
  named(d.icon(ET_MAKE_ICON, 60, 420, main), "make");

  db.setDisplayPrefs(0x03);  // colour-coded rings, white-space
  db.setScrollPrefs(0x00);
}

}  // namespace zuv::test
