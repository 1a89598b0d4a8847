// SPDX-License-Identifier: MIT
// A diagram for the editing tests: an editor on a recording host, nodes on a row and wires
// whose ring numbers and end points are given, as the wire renderer would have left them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "session/editor.h"
#include "support/fake_host.h"
#include "support/diagram_builder.h"

namespace zuv::test {

struct Pt {
  int32_t x, y;
};

struct EditingDiagram {
  FakeHost host;
  Editor editor{host};
  DiagramDatabase& db = editor.db;
  DiagramBuilder build{db};
  int wires = 0;

  // Node i of a row, 200 units apart.
  Record node(int i, int rings = 3) { return build.node(i * 200, 0, rings); }

  // A wire between rings. Unless given, its ends lie at points of their own (10 units from
  // any other wire's), so no two ends meet by accident.
  Record wire(uint16_t type, Record from, int fromRing, Record to, int toRing, std::optional<Pt> end = {},
              std::optional<Pt> start = {}) {
    ++wires;
    const Pt s = start.value_or(Pt{from.centerX(), 1000 + 10 * wires});
    const Pt e = end.value_or(Pt{to.centerX(), 3000 + 10 * wires});
    return build.wire(type, from, fromRing, s.x, s.y, to, toRing, e.x, e.y);
  }

  std::vector<std::string> messages() const { return host.texts(); }
};

}  // namespace zuv::test
