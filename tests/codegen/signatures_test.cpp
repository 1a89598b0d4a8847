// SPDX-License-Identifier: MIT
// Prototypes, definition lines, call statements and clone chains.
#include <gtest/gtest.h>

#include <algorithm>

#include "database/number_format.h"
#include "generator_harness.h"

namespace zuv::test {
namespace {

// Builds small diagrams in memory, runs the generator on chosen top nodes and compares whole lines
// of the C text it writes, blanks included. Each case uses its own GeneratorHarness, so element
// numbers start again and the first node's source is S0E0.C. Those numbers matter because
// generated names embed them; skipTo fixes them before an element whose number a test expects.
// Wires must be added before generate, which returns 0 on success and may also change the records,
// as some tests check afterwards.
bool hasLine(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Does not stop the test, so several missing lines show up in one run. A failure prints the whole
// file, and file and line are then evaluated again, so pass expressions without side effects.
#define EXPECT_LINE(h, file, line) \
  EXPECT_TRUE(hasLine((h).lines(file), line)) << "missing: [" << (line) << "]\n" << (h).read(file)

Record shareable(DiagramBuilder& b, Record owner, const char* name) {
  Record r = b.data(owner, DK_SIMPLE, name, true);
  r.setDataTypeIndex(1);  // U8
  return r;
}

TEST(Prototypes, AutomaticNameForAPrivateNode) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  // Gives g element number 7. Without style flag 0x80 its label is not used, so the function is
  // named n00007.
  h.build.skipTo(7);
  Record g = h.build.node("g");
  g.setReturnedType("int");
  g.setPassedParams("int a");
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, g, 1, "1");
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_LINE(h, "S0E0.C", "static int  n00007(int a) ;");
  EXPECT_LINE(h, "S0E0.C", "static int  n00007(int a) {");
  EXPECT_LINE(h, "S0E0.C", "   n00007(1);");
  // Neither node has an action, so this return is supplied by the generator because g returns int.
  EXPECT_LINE(h, "S0E0.C", "  return 0;");
}

TEST(Prototypes, ShareableDataBecomesPointerParameters) {
  struct Case {
    const char* passed;
    // "void" gives way to the pointer parameter, while a real list is kept and the pointer is
    // added after a comma without a blank.
    const char* header;
  } cases[] = {{"void", "       void  f(U8   *ptr_count) {"}, {"int a", "       void  f(int a,U8   *ptr_count) {"}};
  for (const Case& c : cases) {
    GeneratorHarness h;
    Record f = h.build.node("f");
    f.setPassedParams(c.passed);
    Record other = h.build.node("other");
    h.build.dataWire(shareable(h.build, other, "count"), f);
    ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
    EXPECT_LINE(h, "S0E0.C", c.header);
  }
}

TEST(Prototypes, StructureParameterShape) {
  GeneratorHarness h;
  Record f = h.build.node("f");
  Record other = h.build.node("other");
  Record rc = h.build.data(other, DK_STRUCTURE, "rc", true);
  // The index is read by data kind: 1 means U8 for simple data, but here it yields struct RECT.
  rc.setDataTypeIndex(1);
  h.build.dataWire(rc, f);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_LINE(h, "S0E0.C", "       void  f(struct RECT *ptr_rc) ;");
}

TEST(Calls, ReturnValueArgumentsAndIndentation) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  // The condition moves the call in by two blanks: a call with a result starts after two blanks
  // without one and after four here.
  h.build.condition(f, 2, "go");
  h.build.skipTo(9);
  Record g = h.build.node("g");
  g.setReturnedType("int");
  g.setPassedParams("int a, int b");
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, g, 1, "a,b", "r");
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_LINE(h, "S0E0.C", "    r=n00009(a,b);");
}

TEST(Calls, WireWithoutArgumentsCallsWithEmptyParentheses) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  Record stop = h.build.node("stop");
  // Label is function name; without this flag the call would use the n-number instead of "stop".
  stop.setStyleFlags(0x80);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, stop, 1);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_LINE(h, "S0E0.C", "   stop();");
}

TEST(Calls, CloneCallsTheMasterWithItsOverride) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  Record filter = h.build.node("filter");
  filter.setStyleFlags(0x80);
  filter.setPassedParams("U8 v");
  filter.setKindFlags(0x04);  // public, defined in another file
  h.build.skipTo(21);
  Record buf = shareable(h.build, f, "buf");
  // The offset places the wire's terminal on the node. The clone's wire below uses the same
  // offset, which pairs buf2 with buf and makes it replace buf in the call.
  h.build.dataWire(buf, filter, 15, -5);
  Record copy = h.build.clone(filter);
  copy.setStyleFlags(0x80);
  // Makes buf2 element 30. The argument is the name followed by five digits, so "buf2" and "00030"
  // give buf200030.
  h.build.skipTo(30);
  Record buf2 = shareable(h.build, copy, "buf2");
  h.build.dataWire(buf2, copy, 15, -5);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, copy, 1, "x");
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  EXPECT_LINE(h, "S0E0.C", "   filter(x,&buf200030);");
  EXPECT_FALSE(copy.styleFlags() & 0x80) << "a called clone loses Label is function-name";
}

TEST(Calls, OverridePairsByTerminalAmongSeveral) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  Record m = h.build.node("m");
  m.setStyleFlags(0x80);
  m.setKindFlags(0x04);  // public, defined in another file
  Record a = shareable(h.build, f, "a");
  Record b = shareable(h.build, f, "b");
  h.build.dataWire(a, m, -20, 0);
  h.build.dataWire(b, m, 20, 0);
  Record c = h.build.clone(m);
  Record b2 = shareable(h.build, c, "bb");
  // The terminal (22,2) is 2 units from b's (20,0) on each axis but 42 from a's (-20,0), so bb
  // replaces b and a is kept from the master.
  h.build.dataWire(b2, c, 22, 2);  // within 3 units of b's terminal
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, c, 1);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  // Without wire arguments the blank of the empty argument list stays before the addresses.
  const std::string expected = "   m( &a" + formatFiveDigits(a.elementNumber()) + ",&bb" +
                               formatFiveDigits(b2.elementNumber()) + ");";
  EXPECT_LINE(h, "S0E0.C", expected);
}

TEST(Calls, EachCallOnAPathListsOnlyItsOwnShareableData) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 2);
  h.build.skipTo(10);
  Record a = h.build.node("a");
  a.setPassedParams("int x");
  a.setReturnedType("int");
  h.build.skipTo(20);
  Record b = h.build.node("b");
  b.setPassedParams("int y");
  b.setReturnedType("int");
  h.build.skipTo(30);
  Record da = shareable(h.build, f, "da");
  Record db = shareable(h.build, f, "db");
  h.build.dataWire(da, a);
  h.build.dataWire(db, b);
  // On a 1-way path a result goes into whatever the next wire passes: a gets x and its result is
  // stored in y, b gets y and its result is stored in z by the return wire.
  h.build.wire(ET_SYNC_WIRE, f, 2, a, 1, "x");
  h.build.wire(ET_SYNC_WIRE, a, 1, b, 1, "y");
  h.build.returnWire(b, 1, f, 1, "z");
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText() << h.read("S0E0.C");
  EXPECT_LINE(h, "S0E0.C", "  y=n00010(x,&da00030);");
  EXPECT_LINE(h, "S0E0.C", "  z=n00020(y,&db00031);");
  EXPECT_EQ(a.threadDepth(), 1);
  EXPECT_EQ(b.threadDepth(), 2);
}

TEST(Prototypes, PublicPrototypesGoToTheHeaderFile) {
  GeneratorHarness h;
  // Turns on the header file. The top node f counts as public there although no visibility flag is
  // set on it.
  h.editor.db.setSourceFileOptions(0x01);
  Record f = h.build.node("f", 1, 3);
  Record pub = h.build.node("pub");
  pub.setKindFlags(0x04);
  Record file = h.build.node("file");
  file.setKindFlags(0x02);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 3, pub, 1);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, file, 1);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  // Compares the whole header, so a stray line or the file-visibility prototype would fail here.
  EXPECT_EQ(h.lines("S0E0.h"), (std::vector<std::string>{"       void  f(void) ;", "       void  pub(void) ;"}));
  EXPECT_LINE(h, "S0E0.C", "static void  n00002(void) ;");
  // The flag was not set above; generate sets it on the record. The file-visibility node does not
  // get it and stays n00002.
  EXPECT_TRUE(pub.styleFlags() & 0x80) << "a public member's label becomes its function name";
  EXPECT_LINE(h, "S0E0.C", "   pub();");
}

TEST(Prototypes, IsrFirstNodeHasNoPrototypeAndPostfixTouchesTheBrace) {
  GeneratorHarness h;
  // The second argument is the node kind: 2 makes an interrupt routine, 3 a library function, 1 an
  // ordinary one.
  Record isr = h.build.node("tick", 2);
  isr.setPrototypePostfix("interrupt 1");
  ASSERT_EQ(h.generate({isr}), 0) << h.host.lastText();
  const std::vector<std::string> lines = h.lines("S0E0.C");
  EXPECT_FALSE(hasLine(lines, "       void  tick(void) interrupt 1;"));
  EXPECT_TRUE(hasLine(lines, "       void  tick(void) interrupt 1{"));
}

TEST(Prototypes, ExternalAndChildDiagramNodes) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 3);
  Record ext = h.build.node("ext");
  // Both visibility bits, 0x04 and 0x02, together mean external: an extern prototype and a call by
  // label, but no section.
  ext.setKindFlags(0x06);
  Record child = h.build.node("child");
  // Marks a node whose body lives in another diagram. It keeps a static prototype and its banner,
  // but comments naming the filespec stand in for the body.
  child.setStyleFlags(0x18);
  child.setFilespec("child.zuv");
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 3, ext, 1);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, child, 1);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  const std::vector<std::string> lines = h.lines("S0E0.C");
  EXPECT_TRUE(hasLine(lines, "extern void  ext(void) ;"));
  EXPECT_TRUE(hasLine(lines, "static void  child(void) ;"));
  EXPECT_TRUE(hasLine(lines, "   ext();"));
  EXPECT_TRUE(hasLine(lines, "   child();"));
  EXPECT_FALSE(hasLine(lines, "/*--------------ext----------------*/"));
  // Searches the raw text because the order of these lines and their CRLF ends matter too.
  const std::string text = h.read("S0E0.C");
  EXPECT_NE(text.find("/*--------------child----------------*/\r\n"
                      "/* This function is external and has it's own TALVEX diagram. */\r\n"
                      "/* This diagram may be opened by double-clicking on the node. */\r\n"
                      "/* Refer to TALVEX diagram child.zuv */\r\n\r\n"),
            std::string::npos);
}

TEST(Calls, LibraryFunctionsByLabelOnlyWhenMarked) {
  GeneratorHarness h;
  Record f = h.build.node("f", 1, 3);
  Record lib = h.build.node("GetTickCount", 3);
  lib.setStyleFlags(0x80);
  h.build.skipTo(5);
  Record unnamed = h.build.node("lib2", 3);
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 3, lib, 1, {}, "t");
  h.build.wire(ET_SYNC_WIRE_2WAY, f, 2, unnamed, 1);
  ASSERT_EQ(h.generate({f}), 0) << h.host.lastText();
  const std::vector<std::string> lines = h.lines("S0E0.C");
  EXPECT_TRUE(hasLine(lines, "  t=GetTickCount();"));
  EXPECT_TRUE(hasLine(lines, "   n00005();"));
  // Looks for the tail of a prototype, so any return type in front would be caught; the call has
  // empty parentheses and does not match.
  EXPECT_EQ(h.read("S0E0.C").find("GetTickCount(void) ;"), std::string::npos);
}

}  // namespace
}  // namespace zuv::test
