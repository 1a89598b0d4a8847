// SPDX-License-Identifier: MIT
// Function bodies: rings, conditions, actions, execution-flow paths, inline expansion and
// signal wires.
#include <gtest/gtest.h>

#include <algorithm>

#include "generator_harness.h"

namespace zuv::test {
namespace {

// The lines of a node's section after its definition line, up to the closing "}" and the
// empty line after it.
std::vector<std::string> body(const GeneratorHarness& h, const std::string& label, const std::string& file = "S0E0.C") {
  const std::vector<std::string> lines = h.lines(file);
  auto it = std::find(lines.begin(), lines.end(), "/*--------------" + label + "----------------*/");
  // A missing section comes back as one line with its label, so the comparison in the test fails
  // and shows which node was not written.
  if (it == lines.end() || it + 1 == lines.end()) return {"<no section " + label + ">"};
  // The function's own brace stands in column 0; braces of inner blocks are indented and do not
  // match.
  auto end = std::find(it + 2, lines.end(), "}");
  return std::vector<std::string>(it + 2, end == lines.end() ? end : std::min(end + 2, lines.end()));
}

struct ActionCase {
  const char* text;
  bool noAutoSemicolon;
  const char* written;  // what the action writes, raw
};

// One trailing line break is cut from the text first, then a semicolon is added unless the text
// ends in one, is empty or has mark flag 0x08. So x++ with one line break becomes x++; on a single
// line. Line breaks inside the text keep their form, and the indentation is repeated after each.
TEST(Actions, SemicolonsLineBreaksAndEmptyText) {
  const ActionCase cases[] = {
      {"x++;", false, "  x++;\r\n"},
      {"x++", true, "  x++\r\n"},
      {"x++", false, "  x++;\r\n"},
      {"x++\r\n", false, "  x++;\r\n"},
      // Two line breaks: the first stays, so the semicolon is alone on an indented line.
      {"x++\r\n\r\n", false, "  x++\r\n  ;\r\n"},
      {"a=1;\r\nb=2", false, "  a=1;\r\n  b=2;\r\n"},
      {"a=1;\nb=2;", false, "  a=1;\n  b=2;\r\n"},
      {"a=1;\rb=2;", false, "  a=1;\r  b=2;\r\n"},
      {"", false, "  \r\n"},
  };
  for (const ActionCase& c : cases) {
    GeneratorHarness h;
    Record f = h.build.node("f");
    Record a = h.build.action(f, 1, c.text);
    if (c.noAutoSemicolon) a.setMarkFlags(0x08);
    ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
    const std::string text = h.read("S0E0.C");
    const std::string header = "       void  f(void) {\r\n";
    // Matches the raw text rather than split lines, so that the exact line ends count.
    EXPECT_NE(text.find(header + c.written + "  return ;\r\n}\r\n\r\n"), std::string::npos)
        << "action [" << c.text << "]\n" << text.substr(text.find(header));
  }
}

TEST(Rings, SingleRingAndRingOneConditionAndVoidPointerReturn) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  f.setReturnedType("void *");
  h.build.action(f, 1, "tick()");
  // f and its action are elements 0 and 1, so g is element 2: its file is S0E2.C, and its call of
  // f is named n00000 after f's number.
  Record g = h.build.node("g", 1, 2);
  h.build.condition(g, 1, "more");
  h.build.action(g, 1, "step()");
  h.build.wire(ET_SYNC_WIRE_2WAY, g, 2, f, 1);
  ASSERT_EQ(h.generate({g}), 0) << h.host.lastText();
  EXPECT_EQ(body(h, "f", "S0E2.C"), (std::vector<std::string>{"  tick();", "  return ;", "}", ""}));
  EXPECT_EQ(body(h, "g", "S0E2.C"),
            (std::vector<std::string>{"  do { ", "     n00000();", "  }", "  while(!(more));", "  step();",
                                      "  return ;", "}", ""}));
}

// The output follows the rings, not the order in which elements are added: ring 3, ring 2, then
// the loop test of ring 1. Within a ring the condition opens the block, and the action, the posted
// signal and the call follow.
TEST(Rings, TheFullShapeOfANode) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 3);
  Record other = h.build.node("other");
  Record g = h.build.node("g");
  // 0x80 makes the call use the node's own name, g(), instead of n and its element number.
  g.setStyleFlags(0x80);
  Record k = h.build.node("k");
  k.setStyleFlags(0x80);
  h.build.comment(f, 1, "top\r\nsecond");
  // Each signal wire takes two numbers, so the first has 0 and the next has 2; the odd number of a
  // pair serves the way back of a two-way wire.
  h.build.signalWire(ET_SIGNAL_WIRE, other, 1, f, 1);  // signal 0 into ring 1
  h.build.signalWire(ET_SIGNAL_WIRE, f, 3, other, 1);  // signal 2 out of ring 3
  h.build.condition(f, 1, "alive\r\n");
  h.build.condition(f, 3, "ready");
  h.build.action(f, 3, "a++");
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 3, k, 1);
  Record more = h.build.condition(f, 2, "more", 2);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, g, 1);
  h.build.action(f, 1, "done");
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  // Ring 1 is split around the loop: its comment and signal test come before do, its action after
  // while.
  EXPECT_EQ(body(h, "f"), (std::vector<std::string>{
                              "  /* top",
                              "  second */",
                              "  fASYNC=issig(0);",
                              "  do { ",
                              "    if(ready) {",
                              "      a++;",
                              "      postsig(2);",
                              "       k();",
                              "    }",
                              "    while(more) {",
                              "       g();",
                              "    }",
                              "  }",
                              "  while(!(alive));",
                              "  done;",
                              "  return ;",
                              "}",
                              "",
                          }));
  EXPECT_EQ(more.conditionKind(), 2) << "a while whose path comes back to its ring stays a while";
  EXPECT_TRUE(h.editor.diagramChanged) << "cutting the condition's line break changes the diagram";
}

TEST(Rings, PathsThatLeaveTheirRing) {
  // Ring 4 jumps to ring 3 of the node itself: an if, nothing written for the jump. Ring 3's
  // "??" path comes back to ring 1: an if (stored as "?") ending in "continue;". Ring 2's
  // "??" path comes back to ring 2: it stays a while.
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 4);
  Record g = h.build.node("g");
  Record k = h.build.node("k");
  h.build.condition(f, 1, "run");
  Record c4 = h.build.condition(f, 4, "again", 2);
  // Ring 3 is composed right after ring 4, so falling through already does the jump.
  h.build.wire(ET_SYNC_WIRE, f, 4, f, 3);
  Record c3 = h.build.condition(f, 3, "more", 2);
  h.build.wire(ET_SYNC_WIRE, f, 3, g, 1);
  // Going back to ring 1 skips ring 2, so it has to be written out: continue; in a do loop goes
  // straight to the test while(!(run)).
  h.build.returnWire(g, 1, f, 1);
  Record c2 = h.build.condition(f, 2, "late", 2);
  h.build.wire(ET_SYNC_WIRE, f, 2, k, 1);
  h.build.returnWire(k, 1, f, 2);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_EQ(body(h, "f"), (std::vector<std::string>{
                              "  do { ",
                              "    if(again) {",
                              "    }",
                              "    if(more) {",
                              "       n00001();",
                              "      continue;",
                              "    }",
                              "    while(late) {",
                              "       n00002();",
                              "    }",
                              "  }",
                              "  while(!(run));",
                              "  return ;",
                              "}",
                              "",
                          }));
  // Generation writes the changed kind back into the diagram: 2 asked for a while, 1 is an if.
  EXPECT_EQ(c4.conditionKind(), 1);
  EXPECT_EQ(c3.conditionKind(), 1);
  EXPECT_EQ(c2.conditionKind(), 2);
}

TEST(Rings, ExitAfterActionBreaksAndIsClearedWhereItMeansNothing) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 3);
  h.build.condition(f, 1, "run");
  Record a3 = h.build.action(f, 3, "stop=1");
  a3.setStyleFlags(0x20);
  Record g = h.build.node("g");
  // A break; after this action would stand before the call of g and cut the path off; the mark is
  // cleared instead. Ring 2 is the last one in the loop, so the return to ring 1 needs no
  // continue;.
  Record a2 = h.build.action(f, 2, "x=0");
  a2.setStyleFlags(0x20);
  h.build.wire(ET_SYNC_WIRE, f, 2, g, 1);
  h.build.returnWire(g, 1, f, 1);
  Record a1 = h.build.action(f, 1, "y=0");
  a1.setStyleFlags(0x20);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_EQ(body(h, "f"), (std::vector<std::string>{"  do { ", "    stop=1;", "    break;", "    x=0;",
                                                    "     n00003();", "  }", "  while(!(run));", "  y=0;",
                                                    "  return ;", "}", ""}));
  EXPECT_TRUE(a3.exitAfterAction());
  EXPECT_FALSE(a2.exitAfterAction()) << "the path leaves ring 2";
  EXPECT_FALSE(a1.exitAfterAction()) << "an exit mark means nothing on ring 1";
}

TEST(Rings, InlineCodeIsExpandedInPlaceAndThePathContinues) {
  GeneratorHarness h;
  h.build.skipTo(5);
  Record f = h.build.node("f", 1, 2);
  h.build.condition(f, 2, "go");
  // Kind 0 is inline code: its rings 2 and 1 are written inside f's if, with the icon text ahead
  // of them in column 0, and the path then goes on from its ring 1 to g.
  Record inl = h.build.node("inl", 0, 2);
  h.build.textFileIcon(inl, 0x40, {}, "/* inlined */");
  h.build.action(inl, 2, "u=1");
  // The path leaves ring 1 for g, so an exit mark here is cleared and v=2; is not followed by
  // break;.
  Record exitAction = h.build.action(inl, 1, "v=2");
  exitAction.setStyleFlags(0x20);
  Record g = h.build.node("g");
  g.setStyleFlags(0x80);
  h.build.wire(ET_SYNC_WIRE, f, 2, inl, 1);
  h.build.wire(ET_SYNC_WIRE, inl, 1, g, 1);
  h.build.returnWire(g, 1, f, 2);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  const std::string text = h.read("S0E5.C");
  EXPECT_NE(text.find("  if(go) {\r\n"
                      "/* inlined */\r\n\r\n"
                      "    u=1;\r\n"
                      "    v=2;\r\n"
                      "\r\n"
                      "     g();\r\n"
                      "  }\r\n"
                      "  return ;\r\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(inl.fileNumber(), 5) << "a node on a path is taken by the file";
  EXPECT_FALSE(exitAction.exitAfterAction());
  EXPECT_EQ(text.find("/*--------------inl"), std::string::npos);
}

TEST(Rings, ExitInsideAnInlineExpansionLeavesTheFunctionLoop) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  h.build.condition(f, 1, "run");
  Record inl = h.build.node("inl", 0, 2);
  // The expansion has no loop of its own, so break; leaves f's do loop. The mark takes effect on
  // ring 2, unlike the one on the inline node's ring 1 in the test above.
  h.build.action(inl, 2, "out=1").setStyleFlags(0x20);
  h.build.wire(ET_SYNC_WIRE, f, 2, inl, 1);
  h.build.returnWire(inl, 1, f, 1);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_EQ(body(h, "f"), (std::vector<std::string>{"  do { ", "    out=1;", "    break;", "", "  }",
                                                    "  while(!(run));", "  return ;", "}", ""}));
}

TEST(Rings, TwoConditionsOnARingWarnAndTheLaterOneIsUsed) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  h.build.condition(f, 2, "first");
  // Attached later to the same ring, so this one is used; the run warns but still returns 0, and
  // the view focuses it.
  Record second = h.build.condition(f, 2, "second");
  ASSERT_EQ(h.generate({f}), 0);
  ASSERT_EQ(h.host.messages.size(), 1u);
  EXPECT_EQ(h.host.messages[0].text.substr(0, 47), "A ring has more than one condition-element atta");
  EXPECT_EQ(h.editor.view.focusElement, second);
  // Without a condition on ring 1 there is no do loop.
  EXPECT_EQ(body(h, "f"), (std::vector<std::string>{"  if(second) {", "  }", "  return ;", "}", ""}));
  EXPECT_GT(h.host.beeps, 0);
}

TEST(Signals, TwoWaySignalWirePostsAndTestsBothNumbers) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 3);
  Record g = h.build.node("g");
  g.setStyleFlags(0x80);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, g, 1);
  h.build.skipTo(8);
  // Takes the pair 0 and 1, so the next wire has 2 and 3 even though skipTo moved the element
  // numbers: signal numbers do not depend on them.
  h.build.signalWire(ET_SIGNAL_WIRE, g, 1, g, 1);  // signal 0: burns a number
  // From g to f the wire carries 2, back from f to g it carries 3: each side posts the number that
  // the other tests.
  h.build.signalWire(ET_SIGNAL_WIRE_2WAY, g, 1, f, 3);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_EQ(body(h, "g"), (std::vector<std::string>{"  fASYNC=issig(3);", "  postsig(0);", "  postsig(2);",
                                                    "  return ;", "}", ""}));
  EXPECT_EQ(body(h, "f"), (std::vector<std::string>{"  postsig(3);", "  fASYNC=issig(2);", "   g();",
                                                    "  return ;", "}", ""}));
}

}  // namespace
}  // namespace zuv::test
