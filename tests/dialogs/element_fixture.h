// SPDX-License-Identifier: MIT
// Diagrams for the element dialog tests: nodes in each layout with wires, conditions and
// actions placed exactly on their rings, and a dialog model opened on one element.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "database/test_diagram.h"
#include "support/dialog_steps.h"

namespace zuv::test {

struct ElementFixture : TestDiagram {
  // A node with its centre at (cx, cy), reference point and rings as a placed node has them.
  Record node(int32_t cx, int32_t cy, int rings, Layout layout = Layout::GrowUp) {
    Record n = add(ET_NODE);
    n.setCenterX(cx);
    n.setCenterY(cy);
    n.setX(cx - 16);
    n.setY(cy - 16);
    n.setWidth(32);
    n.setHeight(32);
    n.setRingCount(static_cast<uint8_t>(rings));
    n.setFunctionKind(1);
    n.setKindFlags(0x02);
    n.setLabel("main");
    if (layout == Layout::Concentric) {
      n.setRingRadiusStep(8);
    } else {
      n.setLayoutFlags(layout == Layout::GrowUp ? 0x04 : 0x0c);
      n.setRingStepY(layout == Layout::GrowUp ? -42 : 42);
    }
    return n;
  }

  // The point on the right of ring k of the node.
  static std::pair<int32_t, int32_t> ringPoint(Record n, int k) {
    const int32_t r = 16 + (k - 1) * n.ringRadiusStep();
    return {n.centerX() + (k - 1) * n.ringStepX() + r, n.centerY() + (k - 1) * n.ringStepY()};
  }

  // A wire from ring `from` of a to ring `to` of b, its ends on those rings.
  Record wire(uint16_t type, Record a, int from, Record b, int to) {
    Record w = add(type, a, b);
    auto [sx, sy] = ringPoint(a, from);
    auto [ex, ey] = ringPoint(b, to);
    w.setX(sx);
    w.setY(sy);
    w.setWidth(ex);
    w.setHeight(ey);
    w.setRingNumber(static_cast<uint8_t>(from));
    w.setEndRingNumber(static_cast<uint8_t>(to));
    return w;
  }

  // A condition or action on ring k of the node, its box centred on the ring's right.
  Record attachment(uint16_t type, Record n, int k) {
    Record a = add(type, n);
    auto [x, y] = ringPoint(n, k);
    a.setCenterX(x);
    a.setCenterY(y);
    a.setX(x - 8);
    a.setY(y - 6);
    a.setRingNumber(static_cast<uint8_t>(k));
    return a;
  }

  // A dialog of type D opened on the element as the right button opens it.
  template <typename D>
  std::unique_ptr<D> open(Record element, int hitRing = 0) {
    editor.edit.dialogElement = element;
    editor.view.snap.hitRingNumber = hitRing;
    auto d = std::make_unique<D>(editor);
    d->open();
    return d;
  }
};

// Every message shown starts with the expected beginnings, in order.
inline void expectMessages(const FakeHost& host, const std::vector<std::string>& beginnings) {
  ASSERT_EQ(host.messages.size(), beginnings.size()) << (host.messages.empty() ? "" : host.messages.back().text);
  for (size_t i = 0; i < beginnings.size(); ++i)
    EXPECT_EQ(host.messages[i].text.substr(0, beginnings[i].size()), beginnings[i]) << "message " << i;
}

}  // namespace zuv::test
