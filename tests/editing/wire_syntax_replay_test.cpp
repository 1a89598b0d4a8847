// SPDX-License-Identifier: MIT
// The wire syntax rules as a user meets them: a wire's end picked up and dragged onto another
// ring by replayed pointer events; the message, and the wire kept where it was dropped and
// flashed. A clone chain's wire end creeping with the clones' wires in step.
#include <gtest/gtest.h>

#include <string>

#include "mouse_harness.h"
#include "shell/command_ids.h"
#include "session/editor.h"

namespace zuv {
namespace {

std::string at(int32_t x, int32_t y) { return std::to_string(x) + " " + std::to_string(y); }

class WireReplay : public ::testing::Test {
 protected:
  // Three concentric nodes of three rings, centres at (116, 116), (316, 116), (516, 116).
  test::MouseHarness h;
  Editor& editor = h.editor();
  Record a = h.build.node(100, 100, 3), b = h.build.node(300, 100, 3), c = h.build.node(500, 100, 3);

  // Clicks the wire's middle to select it, then drags one end to (x, y) in steps and drops
  // it. Returns the messages shown; `flashed` tells whether the paint after the drop flashed
  // the wire.
  std::vector<std::string> dragEnd(Record w, bool start, int32_t x, int32_t y, bool* flashed = nullptr) {
    h.run("press " + at(w.centerX(), w.centerY()) + "\nrelease " + at(w.centerX(), w.centerY()) + "\n");
    EXPECT_EQ(editor.edit.selectedElement, w);
    const int32_t ex = start ? w.x() : w.width(), ey = start ? w.y() : w.height();
    h.out.str("");
    h.run("press " + at(ex, ey) + "\ndrag " + at(ex, ey) + "\ndrag " + at((ex + x) / 2, (ey + y) / 2) + "\ndrag " +
          at(x, y) + "\n");
    bool sawFlash = false;
    h.beforePaint = [&](int) { sawFlash = sawFlash || editor.view.focusElement == w; };
    h.run("release " + at(x, y) + "\n");
    h.beforePaint = nullptr;
    if (flashed) *flashed = sawFlash;
    std::vector<std::string> shown;
    std::istringstream lines(h.out.str());
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("message [] ")) shown.push_back(line.substr(11, 60));
    return shown;
  }
};

TEST_F(WireReplay, EndsDroppedOnTheWrongRingAreKeptFlashedAndReported) {
  struct Case {
    const char* name;
    uint16_t type;
    int fromRing;  // the wire runs from this ring of a to ring 1 of b
    bool dragStart;
    int32_t x, y;  // where the end is dropped
    int ringAfter;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"call onto ring 2", ET_SYNC_WIRE_2WAY, 2, false, 296, 116, 2,
       {"ZUV syntax error! A 2-way execution-flow (synchronous) or si"}},
      {"call from ring 1", ET_SIGNAL_WIRE_2WAY, 2, true, 128, 116, 1,
       {"ZUV syntax error! You are not allowed to start a 2-way execu"}},
      {"call moved along ring 1", ET_SYNC_WIRE_2WAY, 2, false, 316, 100, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t startX = 116 + 20;  // between rings 1 and 2 of a: ring 2
    Record w = h.build.wire(c.type, a, c.fromRing, startX, 116, b, 1, 300, 116);
    bool flashed = false;
    EXPECT_EQ(dragEnd(w, c.dragStart, c.x, c.y, &flashed), c.messages);
    EXPECT_TRUE(w.isInUse()) << "a dragged wire is never deleted";
    EXPECT_EQ(c.dragStart ? w.ringNumber() : w.endRingNumber(), c.ringAfter);
    EXPECT_EQ(flashed, !c.messages.empty());
    EXPECT_EQ(editor.edit.editMode, EM_IDLE);
    w.setStatus(0);
  }
}

TEST_F(WireReplay, OneOutputPathARing) {
  // A second 1-way wire out of ring 2 of a: dragged there from ring 3.
  h.build.wire(ET_SYNC_WIRE, a, 2, 136, 116, b, 1, 300, 116);
  Record second = h.build.wire(ET_SYNC_WIRE, a, 3, 116, 144, c, 1, 516, 132);
  second.setCenterY(250);  // its middle clear of node b
  EXPECT_EQ(dragEnd(second, true, 116, 136),
            std::vector<std::string>{"ZUV syntax error! Any ring of a node can only have one input"});
  EXPECT_EQ(second.ringNumber(), 2);
  EXPECT_TRUE(second.isInUse());
}

TEST_F(WireReplay, InputsDroppedTogetherFormAWiredOrUnlessTheyAreSignals) {
  for (uint16_t type : {ET_SYNC_WIRE, ET_SIGNAL_WIRE}) {
    SCOPED_TRACE(type);
    Record first = h.build.wire(type, a, 2, 136, 116, c, 1, 500, 116);
    Record second = h.build.wire(type, b, 2, 336, 116, c, 1, 516, 100);
    const std::vector<std::string> shown = dragEnd(second, false, first.width(), first.height());
    if (type == ET_SYNC_WIRE)
      EXPECT_TRUE(shown.empty());
    else
      EXPECT_EQ(shown, std::vector<std::string>{"ZUV syntax error! Any ring of a node can only have one input"});
    EXPECT_LE(std::abs(second.width() - first.width()), 3);
    EXPECT_LE(std::abs(second.height() - first.height()), 3);
    first.setStatus(0);
    second.setStatus(0);
  }
}

// A 2-way wire's start dropped on the point where two inputs of b's ring 2 meet.
TEST_F(WireReplay, CallFromAWiredOrPointGetsBothMessages) {
  Record in1 = h.build.wire(ET_SYNC_WIRE, a, 1, 132, 116, b, 2, 296, 116);
  h.build.wire(ET_SYNC_WIRE, c, 1, 500, 116, b, 2, 296, 117);
  Record call = h.build.wire(ET_SYNC_WIRE_2WAY, b, 3, 316, 148, c, 1, 516, 132);
  EXPECT_EQ(dragEnd(call, true, in1.width(), in1.height()),
            (std::vector<std::string>{"The wire-OR configuration that you have tried to create is i",
                                      "ZUV syntax error! Any ring of a node can only have one input"}));
  EXPECT_EQ(call.ringNumber(), 2);
}

// A wire end on ring 1 of a master with a clone creeps one unit per pointer move, and the
// clone's wire at the matching terminal moves with it; a wire of another type there stops it.
TEST_F(WireReplay, CloneChainEndsCreepTogether) {
  for (bool mismatch : {false, true}) {
    SCOPED_TRACE(mismatch);
    editor.db.resetToStartup();
    Record master = h.build.node(100, 300, 1), target = h.build.node(300, 100, 1), other = h.build.node(500, 100, 1);
    Record clone = h.build.clone(master, 300, 300);
    master.setChildNodeCount(1);
    Record w = h.build.wire(ET_SYNC_WIRE, master, 1, 127, 305, target, 1, 316, 132);
    Record follower = h.build.wire(mismatch ? ET_SIGNAL_WIRE : ET_SYNC_WIRE, clone, 1, 327, 305, other, 1, 500, 116);
    h.run("press " + at(w.centerX(), w.centerY()) + "\nrelease " + at(w.centerX(), w.centerY()) + "\n");
    ASSERT_EQ(editor.edit.selectedElement, w);
    h.out.str("");
    bool flashed = false;
    h.beforePaint = [&](int) { flashed = flashed || editor.view.focusElement == follower; };
    // Across the ring, so each one-unit step lands on another point of it.
    h.run("press 127 305\ndrag 127 305\ndrag 160 340\ndrag 160 340\ndrag 160 340\n");
    h.beforePaint = nullptr;
    if (mismatch) {
      EXPECT_NE(h.out.str().find("message [] HOLD ON! One of the wires at the same relative terminal position"),
                std::string::npos)
          << h.out.str();
      EXPECT_EQ(editor.edit.editMode, EM_IDLE) << "the drag has ended";
      EXPECT_TRUE(flashed);
      EXPECT_EQ(follower.x(), 327);
    } else {
      EXPECT_EQ(h.out.str(), "");
      EXPECT_EQ(editor.edit.editMode, EM_DRAGGING);
      EXPECT_NE(std::pair(w.x(), w.y()), std::pair(127, 305)) << "the end crept";
      EXPECT_EQ(std::pair(follower.x(), follower.y()), std::pair(w.x() + 200, w.y()));
    }
    h.run("release 160 340\n");
  }
}

// New wires drawn from the menu: pressed on one node, dragged, released on another. A wire
// the rules refuse is deleted after its message.
TEST_F(WireReplay, NewWiresThatBreakTheRulesAreDeleted) {
  h.build.wire(ET_SYNC_WIRE, a, 2, 136, 116, c, 1, 500, 116);  // ring 2 of a already has an output
  struct Case {
    const char* name;
    int command;
    int32_t pressX, releaseX;  // on the row y = 116 through the three centres
    std::string message;       // none: the wire stays
  };
  const Case cases[] = {
      {"call from ring 3 to ring 1", IDM_EXEC_FLOW_2WAY, 144, 302, ""},
      {"call onto ring 2", IDM_EXEC_FLOW_2WAY, 144, 296, "ZUV syntax error! A 2-way execution-flow (synchronous) or si"},
      {"call from ring 1", IDM_SIGNAL_WIRE_2WAY, 120, 302, "ZUV syntax error! You are not allowed to start a 2-way execu"},
      {"call within a node", IDM_EXEC_FLOW_2WAY, 144, 120, "ZUV syntax error! It is not correct for a 2-way execution-f"},
      {"second output of a ring", IDM_EXEC_FLOW_1WAY, 136, 302, "ZUV syntax error! Any ring of a node can only have one input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.out.str("");
    ASSERT_TRUE(h.run("command " + std::to_string(c.command) + "\nmove " + at(c.pressX, 116) + "\npress " +
                      at(c.pressX, 116) + "\ndrag " + at(210, 116) + "\ndrag " + at(c.releaseX, 116) + "\nrelease " +
                      at(c.releaseX, 116) + "\n"));
    const Record wire = editor.db.recordAt(editor.db.recordCount() - 1);
    EXPECT_TRUE(wire.isWire());
    EXPECT_EQ(wire.isInUse(), c.message.empty()) << h.out.str();
    const size_t shown = h.out.str().find("message [] ");
    EXPECT_EQ(shown == std::string::npos ? "" : h.out.str().substr(shown + 11, c.message.size()), c.message);
    if (wire.isInUse()) wire.setStatus(0);
  }
}

}  // namespace
}  // namespace zuv
