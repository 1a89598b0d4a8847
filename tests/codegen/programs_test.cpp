// SPDX-License-Identifier: MIT
// Generated programs run: small diagrams built through the editor's own code from the sdcc
// template, generated, compiled with SDCC and run in the s51 simulator to a breakpoint, the
// numbers they wrote read back from its memory; then the same diagrams with the host
// template's settings (Import template), compiled with gcc and run. Both must print what
// the diagram means.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "codegen/code_generator.h"
#include "dialogs/node_dialog.h"
#include "examples/example_builder.h"
#include "file_names/installed_files.h"
#include "files/import.h"
#include "platform/file_io.h"
#include "session/editor.h"
#include "support/fake_host.h"
#include "support/mcs51_tools.h"

namespace zuv::test {
namespace {

namespace fs = std::filesystem;
using examples::ExampleBuilder;

constexpr uint8_t kBit = 0;  // primitive type "bit"
constexpr uint8_t kU8 = 1;   // primitive type "U8"
constexpr uint8_t kFileScope = 0x02;
const fs::path kSupportFile = fs::path(ZUV_SOURCE_DIR) / "support" / "talvex00.c";

// What a program case builds: the top-level nodes to generate (the first, "program", is
// what the harness calls), the interrupt routine if any, and the numbers it must output.
struct Program {
  std::vector<Record> tops;
  std::string isr;
};
struct Case {
  const char* name;
  Program (*build)(ExampleBuilder& b, Editor& editor);
  const char* expected;  // the numbers out() received, each followed by a blank
};

// The function the harness calls, with the declaration of the harness's out(U8).
Record programNode(ExampleBuilder& b, int rings) {
  Record program = b.node("program", {200, 80}, rings, 1, "void", "void");
  b.fileDeclaration(program, "out", {40, 40}, "extern void out(U8 v);\r\n");
  return program;
}

// Loops through while and if conditions with exits: a while on ring 3 counts, an if on
// ring 2 leaves the endless do-while of ring 1 by "!!" (break).
Program whileAndExit(ExampleBuilder& b, Editor&) {
  Record p = programNode(b, 3);
  b.variable(p, "i", {300, 40}, kU8, "0");
  b.condition(p, 1, {140, 80}, "0");
  b.condition(p, 3, {140, 164}, "i < 3", 2);
  b.action(p, 3, {260, 164}, "out(i); i++");
  b.condition(p, 2, {140, 122}, "i >= 3");
  b.action(p, 2, {260, 122}, "out(99)", true);
  return {{p}, ""};
}

// 2-way calls with arguments and results: y=square(x) on ring 3, y=twice(y) on ring 2
// after ring 2's action, and ring 1's action last.
Program twoWayCalls(ExampleBuilder& b, Editor&) {
  Record p = programNode(b, 3);
  b.variable(p, "x", {300, 40}, kU8, "0");
  b.variable(p, "y", {360, 40}, kU8, "0");
  Record square = b.node("square", {420, 200}, 1, 1, "U8", "U8 v");
  square.setKindFlags(kFileScope);
  b.action(square, 1, {500, 240}, "return (U8)(v * v)");
  Record twice = b.node("twice", {420, 100}, 1, 1, "U8", "U8 v");
  twice.setKindFlags(kFileScope);
  b.action(twice, 1, {500, 130}, "return (U8)(v + v)");
  b.action(p, 3, {120, 164}, "x = 3");
  Record first = b.wire(ET_SYNC_WIRE_2WAY, p, 3, square, 1);
  first.setWirePassedParams("x");
  first.setWireReturnParam("y");
  b.action(p, 2, {120, 122}, "out(y)");
  Record second = b.wire(ET_SYNC_WIRE_2WAY, p, 2, twice, 1);
  second.setWirePassedParams("y");
  second.setWireReturnParam("y");
  b.action(p, 1, {120, 60}, "out(y)");
  return {{p}, ""};
}

// An in-line node on a 1-way path from ring 3 back to ring 2, expanded in place.
Program inlineNode(ExampleBuilder& b, Editor&) {
  Record p = programNode(b, 3);
  b.variable(p, "n", {300, 40}, kU8, "0");
  b.action(p, 3, {120, 164}, "n = 1");
  Record add = b.node("add", {420, 150}, 1, 0, "", "");
  b.action(add, 1, {500, 190}, "n = n + 5");
  b.wire(ET_SYNC_WIRE, p, 3, add, 1);
  b.wire(ET_SYNC_WIRE, add, 1, p, 2, 20);
  b.action(p, 2, {120, 122}, "out(n)");
  return {{p}, ""};
}

// Lifetimes: a called function's static variable keeps its value between calls, its
// temporary one starts again each time; the do-while runs three calls.
Program lifetimes(ExampleBuilder& b, Editor&) {
  Record p = programNode(b, 2);
  b.variable(p, "k", {300, 40}, kU8, "0");
  b.condition(p, 1, {140, 80}, "k == 3");
  b.action(p, 2, {120, 140}, "k++");
  Record counter = b.node("counter", {420, 150}, 1, 1, "void", "void");
  counter.setKindFlags(kFileScope);
  b.variable(counter, "kept", {480, 100}, kU8, "0");
  Record temporary = b.variable(counter, "fresh", {540, 100}, kU8, "0");
  temporary.setStyleFlags(uint8_t(temporary.styleFlags() | 0x20));  // lifetime temporary
  b.action(counter, 1, {500, 200}, "kept++; fresh++; out(kept); out(fresh)");
  b.wire(ET_SYNC_WIRE_2WAY, p, 2, counter, 1);
  return {{p}, ""};
}

// An array with an initializer, summed by a while loop.
Program arrays(ExampleBuilder& b, Editor&) {
  Record p = programNode(b, 2);
  Record tab = b.data(p, DK_ARRAY, "tab", {300, 40});
  tab.setDataTypeIndex(kU8 + 1);  // arrays count their types from 1
  tab.setInitialValue("4");
  tab.setInitializerText("1,2,3,40");
  b.variable(p, "i", {360, 40}, kU8, "0");
  b.variable(p, "sum", {420, 40}, kU8, "0");
  b.condition(p, 2, {140, 122}, "i < 4", 2);
  b.action(p, 2, {260, 122}, "sum += tab[i]; i++");
  b.action(p, 1, {120, 60}, "out(sum); out(sizeof tab)");
  return {{p}, ""};
}

// A bit variable holds 1 for any value other than 0, on the 8051 and on the build machine.
Program bitVariable(ExampleBuilder& b, Editor&) {
  Record p = programNode(b, 1);
  b.variable(p, "flag", {300, 40}, kBit, "0");
  b.action(p, 1, {120, 60}, "flag = 4; out(flag); flag = 0; out(flag)");
  return {{p}, ""};
}

// The index of a memory type of the diagram's table, as data elements store it (from 1).
uint8_t memoryTypeIndex(const DiagramDatabase& db, std::string_view name) {
  for (uint32_t i = 0; i < 15; ++i)
    if (db.memoryType(i) == name) return uint8_t(i + 1);
  ADD_FAILURE() << "no memory type " << name;
  return 0;
}

// An interrupt thread: timer 0's routine (its postfix written by the node dialog) counts a
// public xdata variable up to 5, posting a signal each time; program polls the signal until
// the count is 5.
Program interruptThread(ExampleBuilder& b, Editor& editor) {
  Record p = programNode(b, 3);
  Record tick = b.node("tick", {420, 200}, 2, 1, "void", "void");
  editor.edit.dialogElement = tick;
  NodeDialog dialog(editor);
  dialog.open();
  dialog.click(NodeDialog::kIsr);
  EXPECT_EQ(dialog.ok(), DialogOutcome::Close);
  EXPECT_EQ(tick.prototypePostfix(), "__interrupt(1)");
  Record count = b.variable(tick, "count", {500, 160}, kU8, "0");
  count.setElementType(ET_SHARED_DATA);
  count.setStyleFlags(0x40);  // public, so the simulator's map names it
  count.setMemoryTypeIndex(memoryTypeIndex(b.db(), "__xdata"));
  b.condition(tick, 2, {360, 250}, "count < 5");
  b.action(tick, 2, {500, 250}, "count++");
  b.wire(ET_SIGNAL_WIRE, tick, 2, p, 3);
  b.variable(p, "seen", {300, 40}, kU8, "0");
  b.condition(p, 1, {140, 80}, "count == 5");
  b.condition(p, 2, {140, 122}, "fASYNC");
  b.action(p, 2, {260, 122}, "seen = 1");
  b.action(p, 1, {120, 60}, "out(count); out(seen)");
  return {{p, tick}, "tick"};
}

const Case kCases[] = {
    {"while_and_exit", whileAndExit, "0 1 2 99 "},
    {"two_way_calls", twoWayCalls, "9 18 "},
    {"inline_node", inlineNode, "6 "},
    {"lifetimes", lifetimes, "1 1 2 1 3 1 "},
    {"arrays", arrays, "46 4 "},
    {"bit_variable", bitVariable, "1 0 "},
    {"interrupt_thread", interruptThread, "5 1 "},
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

void writeText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// The 8051 harness: timer 0 running (for the programs with an interrupt routine), out()
// collecting into xdata, zuv_done() the breakpoint.
std::string sdccHarness(const std::string& isr) {
  std::string text =
      "#include <8051.h>\n"
      "extern void program(void);\n";
  if (!isr.empty()) text += "extern void " + isr + "(void) __interrupt(1);\n";
  text +=
      "__xdata unsigned char zuv_out[32];\n"
      "__xdata unsigned char zuv_count;\n"
      "void out(unsigned char v) { if (zuv_count < sizeof zuv_out) zuv_out[zuv_count++] = v; }\n"
      "void zuv_done(void) { }\n"
      "void main(void) {\n"
      "  TMOD = 0x02; TH0 = 0; TL0 = 0; ET0 = 1; EA = 1; TR0 = 1;\n"
      "  program();\n"
      "  EA = 0;\n"
      "  zuv_done();\n"
      "  for (;;) ;\n"
      "}\n";
  return text;
}

// The host harness: a 1 ms interval timer's signal runs the interrupt routine.
std::string hostHarness(const std::string& isr) {
  std::string text =
      "#define _POSIX_C_SOURCE 200809L\n"
      "#include <signal.h>\n#include <stdio.h>\n#include <sys/time.h>\n"
      "extern void program(void);\n"
      "void out(unsigned char v) { printf(\"%u \", v); }\n";
  if (!isr.empty())
    text += "extern void " + isr + "(void);\nstatic void onAlarm(int s) { (void)s; " + isr + "(); }\n";
  text += "int main(void) {\n";
  if (!isr.empty())
    text +=
        "  struct itimerval t = {{0, 1000}, {0, 1000}};\n"
        "  struct sigaction a = {0};\n"
        "  a.sa_handler = onAlarm;\n"
        "  sigaction(SIGALRM, &a, 0);\n"
        "  setitimer(ITIMER_REAL, &t, 0);\n";
  text += "  program();\n  fflush(stdout);\n  return 0;\n}\n";
  return text;
}

class ProgramRun : public ::testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    const std::optional<std::string> sdcc = findTemplate("sdcc");
    const std::optional<std::string> host = findTemplate("host");
    ASSERT_TRUE(sdcc && host) << "the templates are not beside the test program (" << templateDirectory() << ")";
    hostTemplate = *host;
    FileResult<std::vector<uint8_t>> image = readWholeFile(*sdcc);
    ASSERT_TRUE(image.ok());
    // A folder per test: CTest runs the tests of one case side by side.
    dir = fs::path(ZUV_BINARY_DIR) / "programs_test" /
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(dir);
    fs::create_directories(dir / "sdcc");
    fs::create_directories(dir / "host");
    ExampleBuilder builder(editor, std::move(image.value()));
    program = GetParam().build(builder, editor);
    builder.finish({4, 4});
    host_.clear();
  }

  // Generates the program's nodes into a folder as "Generate code" does; the source file.
  fs::path generate(const std::string& folder) {
    editor.highlights.clear();
    for (Record top : program.tops) editor.highlights.add(top);
    GenerateOptions options;
    options.outputDirectory = (dir / folder).string();
    EXPECT_EQ(generateCode(editor, options), 0) << host_.lastText();
    EXPECT_TRUE(host_.messages.empty()) << host_.lastText();
    return dir / folder / automaticSourceFileName(editor.db, program.tops.front());
  }

  FakeHost host_;
  Editor editor{host_};
  Program program;
  fs::path dir;
  std::string hostTemplate;
};

std::string numbers(const std::vector<uint8_t>& bytes) {
  std::string text;
  for (uint8_t b : bytes) text += std::to_string(b) + " ";
  return text;
}

TEST_P(ProgramRun, RunsInTheSimulatorAsTheDiagramMeans) {
  if (!haveProgram("sdcc") || !haveProgram("s51"))
    GTEST_SKIP() << "sdcc or s51 (Debian package sdcc-ucsim) is not installed: scripts/install-deps.sh installs them";
  const fs::path source = generate("sdcc");
  writeText(dir / "sdcc" / "harness.c", sdccHarness(program.isr));
  const fs::path ihx = dir / "sdcc" / "program.ihx";
  ASSERT_EQ(sdccBuild({dir / "sdcc" / "harness.c", source, kSupportFile}, ihx), "");
  const std::optional<uint32_t> done = mapAddress(ihx, "_zuv_done");
  const std::optional<uint32_t> out = mapAddress(ihx, "_zuv_out");
  const std::optional<uint32_t> count = mapAddress(ihx, "_zuv_count");
  ASSERT_TRUE(done && out && count);
  std::vector<MemoryRange> ranges = {{"xram", *count, 1}, {"xram", *out, 32}};
  const std::optional<uint32_t> counter = program.isr.empty() ? std::nullopt : mapAddress(ihx, "_count");
  if (counter) ranges.push_back({"xram", *counter, 1});
  const SimulatorRun run = runToBreakpoint(ihx, *done, ranges);
  ASSERT_TRUE(run.reachedBreakpoint) << "the program did not end:\n" << run.transcript;
  ASSERT_EQ(run.dumps[0].size(), 1u) << run.transcript;
  std::vector<uint8_t> written = run.dumps[1];
  written.resize(std::min<size_t>(written.size(), run.dumps[0][0]));
  EXPECT_EQ(numbers(written), GetParam().expected);
  if (!program.isr.empty()) {
    ASSERT_TRUE(counter) << "the interrupt routine's counter is not in the map";
    EXPECT_EQ(numbers(run.dumps[2]), "5 ") << "the counter the interrupt routine changed, read from xdata";
  }
}

TEST_P(ProgramRun, RunsOnTheBuildMachineWithTheHostTemplate) {
  host_.answers = {MessageResult::Yes};
  host_.files.push_back(hostTemplate);
  importTemplate(editor);
  ASSERT_EQ(host_.messages.size(), 2u) << host_.lastText();
  EXPECT_EQ(host_.lastText(), "Import template replaced these settings: prelude text, fASYNC flag declaration.");
  host_.clear();
  const fs::path source = generate("host");
  // The generated C alone, as host unit-test builds compile it: C99, every warning an error.
  const CommandResult strict =
      runCommand("gcc -std=c99 -pedantic -Wall -Wextra -Werror -c -o /dev/null " + shellQuoted(source.string()));
  EXPECT_EQ(strict.status, 0) << strict.output;
  writeText(dir / "host" / "harness.c", hostHarness(program.isr));
  const fs::path binary = dir / "host" / "program";
  const CommandResult built =
      runCommand("gcc -std=c11 -O2 -Wall -o " + shellQuoted(binary.string()) + " " +
                 shellQuoted((dir / "host" / "harness.c").string()) + " " + shellQuoted(source.string()) + " " +
                 shellQuoted(kSupportFile.string()));
  ASSERT_EQ(built.status, 0) << built.output;
  const CommandResult ran = runCommand("timeout 20 " + shellQuoted(binary.string()));
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Diagrams, ProgramRun, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace zuv::test
