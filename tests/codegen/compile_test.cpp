// SPDX-License-Identifier: MIT
// Generated files go through the C compiler: a diagram with every element kind, in every
// combination of header-file options and indentation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "generator_harness.h"

namespace zuv::test {
namespace {

// Builds one diagram in memory, generates C from it and hands the result to a real C compiler.
// buildRichDiagram draws the nodes, conditions and wires, calls addData for the declarations and
// returns two top nodes that are generated together; source and header are named after the first.
// The parameterized test then looks for telling pieces of text. A second test puts a caller and
// its callee into separate files, links them with a small main and runs the program. Records act
// as handles: a setter called on a helper's result still changes the diagram.
constexpr uint8_t kFile = 0x20, kPublic = 0x40;
// Zero-based entries of the primitive type table. An array counts its own data type from 1,
// because 0 there means that the element it owns gives the type; so addData writes kU8 + 1 for an
// array of U8.
constexpr uint8_t kU8 = 1, kU16 = 2, kS16 = 5;
constexpr uint8_t kData = 1, kXdata = 4;

Record fileData(DiagramBuilder& b, Record owner, uint8_t kind, const char* name, uint8_t visibility = kFile) {
  Record r = b.data(owner, kind, name, true);
  r.setStyleFlags(visibility);
  return r;
}

Record simple(DiagramBuilder& b, Record owner, const char* name, uint8_t type = kU8) {
  Record r = b.data(owner, DK_SIMPLE, name);
  r.setDataTypeIndex(type);
  return r;
}

// Gives a pointer its function type. node() makes a node of its own, so the owner link has to be
// set by hand, and the root link is taken from findRootOwner because the pointer may sit inside an
// array, as fnp does in fns. With int and char c, fp is declared as int (* fp) (char c).
Record datatypeNode(DiagramBuilder& b, Record pointer, const char* returned, const char* passed) {
  Record n = b.node("fn_type");
  n.setOwnerLink(pointer.link());
  n.setRootLink(b.db().findRootOwner(pointer).link());
  n.setKindFlags(0x08);
  n.setReturnedType(returned);
  n.setPassedParams(passed);
  return n;
}

void addData(DiagramBuilder& b, Record f) {
  Record ticks = fileData(b, f, DK_SIMPLE, "ticks");
  ticks.setDataTypeIndex(kU16);
  ticks.setMemoryTypeIndex(kXdata);
  ticks.setInitialValue("0");
  fileData(b, f, DK_SIMPLE, "speed", kPublic).setDataTypeIndex(kS16);
  simple(b, f, "x").setInitialValue("5");
  simple(b, f, "i").setStyleFlags(0x20);
  Record p = fileData(b, f, DK_POINTER, "p");
  p.setPointerMemoryTypeIndex(kData);
  simple(b, p, "target").setMemoryTypeIndex(kXdata);
  Record rc = fileData(b, f, DK_STRUCTURE, "rc");
  rc.setDataTypeIndex(1);
  rc.setMemoryTypeIndex(kXdata);
  rc.setInitializerText("0,0,10,10");
  Record tab = fileData(b, f, DK_ARRAY, "tab");
  tab.setDataTypeIndex(kU8 + 1);
  tab.setInitialValue("8");
  tab.setInitializerText("1,2,3");
  Record msg = fileData(b, f, DK_ARRAY, "msg");
  msg.setDataTypeIndex(kU8 + 1);
  msg.setInitializerText("\"hi\"");
  Record grid = fileData(b, f, DK_ARRAY, "grid");
  // Type index 0 makes grid take its type from row. The inner dimension is written first, so 4
  // outside and 8 inside give grid[8][4].
  grid.setDataTypeIndex(0);
  grid.setInitialValue("4");
  Record row = b.data(grid, DK_ARRAY, "row");
  row.setDataTypeIndex(kU8 + 1);
  row.setInitialValue("8");
  Record rcs = fileData(b, f, DK_ARRAY, "rcs");
  rcs.setDataTypeIndex(0);
  rcs.setInitialValue("4");
  b.data(rcs, DK_STRUCTURE, "r").setDataTypeIndex(1);
  Record ptrs = fileData(b, f, DK_ARRAY, "ptrs");
  ptrs.setDataTypeIndex(0);
  ptrs.setInitialValue("3");
  simple(b, b.data(ptrs, DK_POINTER, "pt"), "pointee");
  datatypeNode(b, fileData(b, f, DK_POINTER, "fp"), "int", "char c");
  Record fns = fileData(b, f, DK_ARRAY, "fns");
  fns.setDataTypeIndex(0);
  fns.setInitialValue("2");
  datatypeNode(b, b.data(fns, DK_POINTER, "fnp"), "int", "int v");
  Record pp = fileData(b, f, DK_POINTER, "pp");
  simple(b, b.data(pp, DK_POINTER, "inner"), "leaf");
  b.data(fileData(b, f, DK_POINTER, "pr"), DK_STRUCTURE, "s").setDataTypeIndex(1);
  Record pointedArray = b.data(fileData(b, f, DK_POINTER, "pa"), DK_ARRAY, "arr");
  pointedArray.setDataTypeIndex(kU8 + 1);
  pointedArray.setInitialValue("4");
  Record inside = b.data(f, DK_GENERIC, "g1");
  inside.setLayoutFlags(1);
  inside.setInitializerText("int local_generic = 1;\r\n");
  Record before = b.data(f, DK_GENERIC, "g2");
  before.setLayoutFlags(3);
  before.setInitializerText("typedef int count_t;\r\n");
  Record hidden = fileData(b, f, DK_SIMPLE, "hidden");
  // setStyleFlags takes the whole byte, so the file scope bit 0x20 set by fileData has to be
  // repeated here.
  hidden.setStyleFlags(0x22);
}

// Two highlighted threads: "control" and the ISR "isr2".
std::vector<Record> buildRichDiagram(DiagramBuilder& b) {
  // node()'s second argument is the kind of node: 1 here for a function, 0 for blink, which is
  // expanded inline, and 2 for the interrupt routine. The third is the number of rings.
  Record f = b.node("control", 1, 5);
  // This text must come out ahead of the declarations: it defines the memory types xdata and data
  // as nothing, so that an ordinary C compiler accepts them, and supplies RECT and the flags that
  // the conditions test.
  b.textFileIcon(f, 0x40, {},
                 "#define xdata\r\n#define data\r\nstruct RECT { int l, t, r, b; };\r\n"
                 "extern int GetTickCount(void);\r\nstatic int running, busy, late;");
  b.comment(f, 1, "main loop\r\nruns until stopped");
  b.condition(f, 1, "running");
  b.action(f, 1, "ticks++");
  addData(b, f);
  Record count = b.data(f, DK_SIMPLE, "count", true);
  count.setDataTypeIndex(kU8);
  Record count2 = b.data(f, DK_SIMPLE, "count2", true);
  count2.setDataTypeIndex(kU8);

  Record worker = b.node("worker", 1, 3);
  worker.setKindFlags(0x02);
  worker.setReturnedType("int");
  worker.setPassedParams("int n");
  b.wire(ET_SYNC_WIRE_2WAY, f, 5, worker, 1, "ticks", "speed");
  // The data wire adds a pointer parameter named ptr_count, which the condition and action below
  // use. The clone calls the same function, so it needs a wire of its own, from count2, to supply
  // that argument.
  b.dataWire(count, worker, 15, -5);
  b.condition(worker, 2, "*ptr_count < n", 2);
  b.action(worker, 2, "(*ptr_count)++");
  simple(b, worker, "w_local");
  Record ext = b.node("ext_log");
  ext.setKindFlags(0x06);
  ext.setPassedParams("int v");
  b.wire(ET_SYNC_WIRE_2WAY, worker, 3, ext, 1, "n");
  Record lib = b.node("GetTickCount", 3);
  lib.setStyleFlags(0x80);
  lib.setReturnedType("int");
  b.wire(ET_SYNC_WIRE_2WAY, worker, 2, lib, 1, {}, "n");
  b.signalWire(ET_SIGNAL_WIRE, f, 5, worker, 1);

  Record copy = b.clone(worker);
  b.dataWire(count2, copy, 15, -5);
  b.condition(f, 4, "ticks > 10");
  b.action(f, 4, "ticks = 0");
  b.wire(ET_SYNC_WIRE_2WAY, f, 4, copy, 1, "1", "x");

  Record blink = b.node("blink", 0, 2);
  b.condition(blink, 2, "x > 1");  // an if nested in control's while
  b.action(blink, 2, "i = 3");
  b.action(blink, 1, "x = i");
  b.textFileIcon(blink, 0x40, {}, "/* blink */");
  b.condition(f, 3, "busy", 2);
  b.wire(ET_SYNC_WIRE_2WAY, f, 3, blink, 1);
  b.signalWire(ET_SIGNAL_WIRE_2WAY, worker, 2, f, 3);

  Record scale = b.node("scale", 1, 2);
  scale.setReturnedType("U8");
  scale.setPassedParams("U8 v");
  b.action(scale, 1, "v = v * 2");
  b.condition(f, 2, "late");
  // A one-way call whose return wire ends on ring 1 instead of ring 2 leaves its ring, which
  // produces a continue; like the one the test looks for.
  b.wire(ET_SYNC_WIRE, f, 2, scale, 1, "x");
  b.returnWire(scale, 1, f, 1, "x");
  Record child = b.node("child_fn");
  child.setStyleFlags(0x18);
  child.setKindFlags(0x04);  // defined in its own diagram's file
  child.setFilespec("child.zuv");
  b.wire(ET_SYNC_WIRE_2WAY, scale, 2, child, 1);

  Record isr = b.node("isr2", 2, 4);
  // while(!(0)) never ends by itself; the exit mark 0x20 on the ring 2 action writes a break;
  // after late = 1.
  b.condition(isr, 1, "0");
  b.wire(ET_SYNC_WIRE, isr, 3, isr, 1);
  Record stop = b.action(isr, 2, "late = 1");
  stop.setStyleFlags(0x20);
  Record report = b.node("report");
  report.setKindFlags(0x04);
  b.wire(ET_SYNC_WIRE_2WAY, isr, 4, report, 1);
  b.action(report, 1, "busy = 0");
  return {f, isr};
}

// An indentSpaces of 0 means tabs, and each nonzero sourceFileOptions used below also produces a
// header.
struct Variant {
  uint8_t indentSpaces;
  uint8_t sourceFileOptions;
};

class CompiledOutput : public testing::TestWithParam<Variant> {};

TEST_P(CompiledOutput, IsAcceptedByTheCompiler) {
  GeneratorHarness h;
  h.editor.db.setIndentSpaces(GetParam().indentSpaces);
  h.editor.db.setSourceFileOptions(GetParam().sourceFileOptions);
  std::vector<Record> tops = buildRichDiagram(h.build);
  ASSERT_EQ(h.generate(tops), 0) << h.host.lastText();
  EXPECT_TRUE(h.host.messages.empty()) << h.host.lastText();
  const std::string source = "S0E" + std::to_string(tops.front().index()) + ".C";
  const std::string header = "S0E" + std::to_string(tops.front().index()) + ".h";
  const bool withHeader = GetParam().sourceFileOptions != 0;
  EXPECT_EQ(h.exists(header), withHeader);
  EXPECT_EQ(compileC(h.path(source), withHeader ? h.path(header) : std::filesystem::path()), "")
      << h.read(source) << (withHeader ? "\n--- header ---\n" + h.read(header) : "");
  // Every construct made it into the file.
  const std::string text = h.read(source);
  // The pieces leave out leading indentation, which differs between variants. Private functions
  // and shareable data carry their element number in five digits, so count200 matches count2
  // followed by, say, 00045, and x=n000 a call whose result goes into x.
  for (const char* piece : {"do { ", "while(!(running));", "while(*ptr_count < n) {", "fASYNC=issig(", "postsig(",
                            "/* blink */", "if(x > 1) {", "continue;", "break;", "extern void  ext_log(int v) ;",
                            "/* Refer to TALVEX diagram child.zuv */", "count200", "x=n000"})
    EXPECT_NE(text.find(piece), std::string::npos) << piece;
  EXPECT_EQ(text.find('\t') != std::string::npos, GetParam().indentSpaces == 0);
  if (std::getenv("ZUV_SHOW_OUTPUT")) std::cout << text;
}

// A clone of a public function whose definition is generated into another file calls it by
// the name that file defines, however the two files are generated: the program links.
TEST(CompiledOutput, CloneOfAPublicMasterInAnotherFileLinks) {
  for (bool masterFileFirst : {false, true}) {
    SCOPED_TRACE(masterFileFirst ? "master's file first" : "caller's file first");
    GeneratorHarness h;
    DiagramBuilder& b = h.build;
    // What a project's shared header would declare to every file.
    h.editor.db.setSourcePrelude("#define bit unsigned char\r\nextern int shown;\r\nvoid show(int v);\r\n");
    Record run = b.node("run", 1, 2);
    Record show = b.node("show");
    show.setKindFlags(0x04);  // public
    show.setPassedParams("int v");
    b.action(show, 1, "shown = v");
    Record copy = b.clone(show);
    b.wire(ET_SYNC_WIRE_2WAY, run, 2, copy, 1, "42");
    const std::string runFile = "S0E" + std::to_string(run.index()) + ".C";
    const std::string showFile = "S0E" + std::to_string(show.index()) + ".C";
    for (int pass = 0; pass < 2; ++pass) {
      // Pass 0 generates show when masterFileFirst is true and run otherwise; pass 1 takes the
      // other one. Each run has a single top, so neither file defines the other's function.
      const bool showNow = (pass == 0) == masterFileFirst;
      ASSERT_EQ(h.generate({showNow ? show : run}), 0) << h.host.lastText();
    }
    EXPECT_NE(h.read(runFile).find(" show(42);"), std::string::npos) << h.read(runFile);
    // The temporary stream is closed at the end of this statement, so main.c is complete before it
    // is compiled. It also holds the definition of shown, which the prelude just declares.
    std::ofstream(h.path("main.c")) << "int shown; void run(void);\n"
                                       "int main(void) { run(); return shown == 42 ? 0 : 1; }\n";
    EXPECT_EQ(buildProgram({h.path(showFile), h.path(runFile), h.path("main.c")}, h.path("program")), "")
        << h.read(runFile) << h.read(showFile);
    // Exit status 0 means that 42 travelled from run through the clone's call into show; the
    // quotes keep a path with spaces together.
    EXPECT_EQ(std::system(("'" + h.path("program").string() + "'").c_str()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, CompiledOutput,
                         testing::Values(Variant{2, 0x00}, Variant{0, 0x01}, Variant{4, 0x02}, Variant{1, 0x03}),
                         [](const testing::TestParamInfo<Variant>& info) {
                           // std::to_string prints the uint8_t as a number, not as a character:
                           // the first variant is named indent2_options0.
                           return "indent" + std::to_string(info.param.indentSpaces) + "_options" +
                                  std::to_string(info.param.sourceFileOptions);
                         });

}  // namespace
}  // namespace zuv::test
