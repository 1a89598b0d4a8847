// SPDX-License-Identifier: MIT
// Thread collection: membership by ring-1 input wires, wired-OR, depths and order, limits.
#include <gtest/gtest.h>

#include <algorithm>

#include "generator_harness.h"

namespace zuv::test {
namespace {

// Builds graphs of calling nodes and checks which ones the generator collects from the highlighted
// tops, how deep each lies and in what order prototypes and sections appear. The diagrams are
// wired first, then generate walks them, stores each depth in its record and writes the source.
// When a rule or limit is broken it returns -1 and leaves its message with the host; for a faulty
// input wire it also puts the focus on the node concerned.
size_t countLines(const std::vector<std::string>& lines, const std::string& line) {
  return size_t(std::count(lines.begin(), lines.end(), line));
}

// A missing line gives lines.size(), which sorts after every line present, so an order check fails
// when the line expected first is absent.
size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
  return size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

TEST(WiredOr, InputsWithinFiveUnitsShareATerminal) {
  struct Case {
    int dx, dy;
    bool accepted;
  } cases[] = {{4, 4, true}, {-4, 4, true}, {5, 0, false}, {0, -5, false}};
  for (const Case& c : cases) {
    GeneratorHarness h;
    Record f = h.build.node("f", 1, 3);
    Record g = h.build.node("g");
    h.build.wire(ET_SYNC_WIRE_2WAY, f, 3, g, 1);
    Record second = h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, g, 1);
    // Stretching the wire moves its end on g, since the start stays on f; both wires ended at the
    // same point before.
    second.setWidth(second.width() + c.dx);
    second.setHeight(second.height() + c.dy);
    const int result = h.generate({f});
    if (c.accepted) {
      EXPECT_EQ(result, 0) << c.dx << "," << c.dy << ": " << h.host.lastText();
    } else {
      EXPECT_EQ(result, -1) << c.dx << "," << c.dy;
      // Compares only the start of the message, so the wording after it may change freely.
      EXPECT_EQ(h.host.lastText().substr(0, 52), "ERROR: A node has more than 1 synchronous input wire");
      EXPECT_EQ(h.editor.view.focusElement, g);
    }
  }
}

TEST(WiredOr, ASelfLoopCountsOnlyWhenFoundFirst) {
  // Found after the real input, the self loop is ignored.
  {
    GeneratorHarness h;
    Record f = h.build.node("f", 1, 2);
    Record g = h.build.node("g", 1, 2);
    h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, g, 1);
    Record loop = h.build.wire(ET_SYNC_WIRE_2WAY, g, 2, g, 1);
    // Puts the loop's end 40 units away, far outside the shared terminal, so it would count as a
    // second input if it were not ignored.
    loop.setWidth(loop.width() + 40);
    ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
    EXPECT_EQ(g.threadDepth(), 1);
  }
  // Found first, it is g's one input (the real one is wired-OR to it), and the backward
  // walk from g never leaves g.
  {
    GeneratorHarness h;
    Record f = h.build.node("f", 1, 2);
    Record g = h.build.node("g", 1, 2);
    // Only the order of creation differs from the block above: this wire has the lower record
    // number and is met first.
    h.build.wire(ET_SYNC_WIRE_2WAY, g, 2, g, 1);
    h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, g, 1);
    EXPECT_EQ(h.generate({f}), -1);
    EXPECT_EQ(h.host.lastText().substr(0, 53), "ERROR: The synchronous ring-1 input wires of this nod");
    EXPECT_EQ(h.editor.view.focusElement, g);
  }
}

TEST(Threads, PrototypesInRecordOrderSectionsInDepthOrder) {
  GeneratorHarness h;
  // Created before its caller a, so record order (b, a) and depth order (t, a, b) differ and the
  // two sortings can be told apart.
  Record b = h.build.node("b", 1, 2);   // depth 2
  Record other = h.build.node("other", 1, 2);
  Record notMine = h.build.node("notMine");
  Record a = h.build.node("a", 1, 2);   // depth 1
  Record t = h.build.node("t", 1, 2);   // the top
  // Labels become the function names, so the expected prototypes can be written without element
  // numbers.
  for (Record r : {a, b, t}) r.setStyleFlags(0x80);
  h.build.wire(ET_SYNC_WIRE_2WAY, t, 2, a, 1);
  h.build.wire(ET_SYNC_WIRE_2WAY, a, 2, b, 1);
  // A separate call that t never reaches; neither of its nodes may get a section.
  h.build.wire(ET_SYNC_WIRE_2WAY, other, 2, notMine, 1);
  ASSERT_EQ(h.generate({t}), 0) << h.host.lastText();
  // The file is named after the top's element number: t is the fifth record, number 4.
  const std::vector<std::string> lines = h.lines("S0E4.C");
  EXPECT_LT(indexOf(lines, "static void  b(void) ;"), indexOf(lines, "static void  a(void) ;"));
  EXPECT_LT(indexOf(lines, "/*--------------t----------------*/"), indexOf(lines, "/*--------------a----------------*/"));
  EXPECT_LT(indexOf(lines, "/*--------------a----------------*/"), indexOf(lines, "/*--------------b----------------*/"));
  EXPECT_EQ(countLines(lines, "/*--------------notMine----------------*/"), 0u);
  EXPECT_EQ(countLines(lines, "/*--------------other----------------*/"), 0u);
  EXPECT_EQ(b.threadDepth(), 2);
}

TEST(Threads, AnIsrReachedFromTheTopStopsTheRun) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  Record isr = h.build.node("isr", 2);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, isr, 1);
  EXPECT_EQ(h.generate({f}), -1);
  EXPECT_EQ(h.host.lastText().substr(0, 40), "An ISR-function (interrupt service routi");
  // This error points at no node, unlike the input wire errors.
  EXPECT_FALSE(h.editor.view.focusElement);
}

TEST(Threads, ANodeInTwoHighlightedThreadsGetsOneSection) {
  GeneratorHarness h;
  Record t1 = h.build.node("t1", 1, 2);
  Record t2 = h.build.node("t2", 1, 2);
  Record x = h.build.node("x");
  x.setStyleFlags(0x80);
  // t2 is now both a member of t1's thread and a top itself, and x is reached at depth 2 from t1
  // and depth 1 from t2.
  h.build.wire(ET_SYNC_WIRE_2WAY, t1, 2, t2, 1);
  h.build.wire(ET_SYNC_WIRE_2WAY, t2, 2, x, 1);
  ASSERT_EQ(h.generate({t1, t2}), 0) << h.host.lastText();
  const std::vector<std::string> lines = h.lines("S0E0.C");
  EXPECT_EQ(countLines(lines, "/*--------------x----------------*/"), 1u);
  EXPECT_EQ(countLines(lines, "/*--------------t2----------------*/"), 1u);
  // t2 is public in both of its prototypes.
  EXPECT_EQ(countLines(lines, "       void  t2(void) ;"), 2u);
  // Repeated prototypes are legal C, while a second body for t2 or x would not compile.
  EXPECT_EQ(compileC(h.path("S0E0.C")), "");
}

// A top node with a chain of `members` nodes, each calling the next from ring 2.
Record buildChain(DiagramBuilder& b, const std::string& prefix, int members, std::vector<Record>* chain = nullptr) {
  Record top = b.node(prefix, 1, 2);
  Record previous = top;
  for (int i = 0; i < members; ++i) {
    Record n = b.node(prefix + std::to_string(i), 1, 2);
    b.wire(ET_SYNC_WIRE_2WAY, previous, 2, n, 1);
    // The top is left out, so chain[i] lies at depth i + 1.
    if (chain) chain->push_back(n);
    previous = n;
  }
  return top;
}

TEST(Threads, DeepChainsKeepTheirOrderBeyondTheStoredDepth) {
  GeneratorHarness h;
  std::vector<Record> chain;
  // With the top this makes 1000 functions, exactly the limit of one thread.
  Record top = buildChain(h.build, "c", 999, &chain);
  ASSERT_EQ(h.generate({top}), 0) << h.host.lastText();
  EXPECT_EQ(chain[253].threadDepth(), 254);
  // The true depth is 999, but the stored value stops at 255. Nodes c300 and c301 therefore hold
  // the same byte, and their order below must come from a depth kept elsewhere.
  EXPECT_EQ(chain[998].threadDepth(), 255) << "the record holds one byte";
  const std::vector<std::string> lines = h.lines("S0E0.C");
  EXPECT_LT(indexOf(lines, "/*--------------c300----------------*/"), indexOf(lines, "/*--------------c301----------------*/"));
  EXPECT_LT(indexOf(lines, "/*--------------c997----------------*/"), indexOf(lines, "/*--------------c998----------------*/"));
}

TEST(Threads, LimitsOfOneThreadAndOfARun) {
  {
    GeneratorHarness h;
    // One more than allowed: 1000 members and the top make 1001.
    Record top = buildChain(h.build, "c", 1000);
    EXPECT_EQ(h.generate({top}), -1);
    EXPECT_EQ(h.host.lastText(),
              "The 1-thread sub-diagram is only allowed to have a maximum of 01000 functions. Inline-code nodes are "
              "in addition to this. TALVEX has aborted C code generation.");
    EXPECT_FALSE(h.editor.view.focusElement);
  }
  {
    GeneratorHarness h;
    Record a = buildChain(h.build, "a", 999);
    Record b = buildChain(h.build, "b", 999);
    Record c = h.build.node("c");
    // Two threads of 1000 reach the run's limit of 2000 exactly. Highlighting c as well makes
    // 2001, though each thread is within its own limit.
    EXPECT_EQ(h.generate({a, b}), 0) << h.host.lastText();
    EXPECT_EQ(h.generate({a, b, c}), -1);
    EXPECT_NE(h.host.lastText().find("maximum of 02000 functions"), std::string::npos);
  }
}

}  // namespace
}  // namespace zuv::test
