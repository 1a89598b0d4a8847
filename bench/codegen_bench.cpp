// SPDX-License-Identifier: MIT
// Code generation on a large diagram: long threads of function nodes, each with an inline
// expansion, conditions, actions and data, inside a diagram of 65535 records. Reports the
// generation time and, from the same run, the time gcc -fsyntax-only takes on the file.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "codegen/code_generator.h"
#include "session/editor.h"
#include "support/diagram_builder.h"
#include "support/quiet_host.h"

namespace {

using zuv::Record;
using zuv::test::DiagramBuilder;

constexpr uint32_t kDiagramRecords = 65535;
constexpr int kFunctionsPerThread = 1000;  // the most one thread may hold

// Says what the generator said, and lets time pass with each beep.
class BenchHost : public zuv::test::QuietHost {
 public:
  zuv::MessageResult messageBox(std::string_view text, std::string_view caption, zuv::MessageIcon icon,
                                zuv::MessageButtons buttons) override {
    std::cerr << "generator message: " << text << '\n';
    return QuietHost::messageBox(text, caption, icon, buttons);
  }
  void beep() override { clock += 1000; }
  uint32_t tickCount() const override { return clock; }
  uint32_t clock = 0;
};

// One thread: a top node and a chain of function nodes. Each function calls the next from
// ring 3 (2-way, under an if), loops on ring 2 over an inline-code node reached by a 1-way
// wire that comes back, and owns a private and a file variable; every tenth also gets a
// shareable element by data wire.
Record buildThread(DiagramBuilder& b, const std::string& prefix, int functions) {
  Record previous;
  Record top;
  for (int k = 0; k < functions; ++k) {
    const std::string id = prefix + std::to_string(k);
    Record fn = b.node("f" + id, 1, 3);
    fn.setReturnedType("int");
    fn.setPassedParams(k == 0 ? "void" : "int a");
    if (k == 0) top = fn;
    Record local = b.data(fn, zuv::DK_SIMPLE, "v" + id);
    local.setDataTypeIndex(3);
    local.setInitialValue("0");
    Record global = b.data(fn, zuv::DK_SIMPLE, "g" + id, true);
    global.setStyleFlags(0x20);
    global.setDataTypeIndex(2);
    if (k % 10 == 0) {
      Record shared = b.data(top, zuv::DK_SIMPLE, "s" + id, true);
      shared.setDataTypeIndex(1);
      b.dataWire(shared, fn);
    }
    b.condition(fn, 1, "v" + id + " < 3");
    b.condition(fn, 3, "g" + id + " > 0");
    b.action(fn, 3, "g" + id + "--");
    b.condition(fn, 2, "v" + id + " < 10", 2);
    Record inl = b.node("i" + id, 0, 2);
    b.data(inl, zuv::DK_SIMPLE, "unused" + id);
    b.condition(inl, 2, "v" + id + " & 1");
    b.action(inl, 2, "v" + id + " += 2");
    b.action(inl, 1, "v" + id + "++");
    b.wire(zuv::ET_SYNC_WIRE, fn, 2, inl, 1);
    b.returnWire(inl, 1, fn, 2);
    if (previous) b.wire(zuv::ET_SYNC_WIRE_2WAY, previous, 3, fn, 1, "v" + prefix + std::to_string(k - 1), "g" + id);
    previous = fn;
  }
  return top;
}

struct BenchDiagram {
  std::vector<uint8_t> block;
  std::vector<uint32_t> tops;
};

// `nodes` nodes in the run (half of them functions), in threads of at most 1000 functions,
// padded with unrelated nodes and comments to 65535 records.
BenchDiagram buildDiagram(int nodes) {
  BenchHost host;
  zuv::Editor editor(host);
  DiagramBuilder b(editor.db);
  BenchDiagram d;
  int functions = nodes / 2;
  for (int t = 0; functions > 0; ++t) {
    const int here = std::min(functions, kFunctionsPerThread);
    std::string prefix = "t";  // built in steps: gcc 12 warns falsely on "t" + to_string(t)
    prefix += std::to_string(t);
    prefix += '_';
    d.tops.push_back(buildThread(b, prefix, here).index());
    functions -= here;
  }
  while (b.nextIndex() + 1 < kDiagramRecords) {
    Record other = b.node(b.nextIndex() % 3 == 0 ? "other" : "loose", b.nextIndex() % 3 == 0 ? 1 : 3, 2);
    b.comment(other, 1, "not in any thread");
  }
  if (b.nextIndex() < kDiagramRecords) b.node("last");
  d.block = editor.db.block();
  return d;
}

std::string scratchDirectory() {
  char pattern[] = "/tmp/zuv-codegen-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  return made ? made : "/tmp";
}

void BM_GenerateCode(benchmark::State& state) {
  const BenchDiagram diagram = buildDiagram(int(state.range(0)));
  const std::string dir = scratchDirectory();
  BenchHost host;
  zuv::Editor editor(host);
  zuv::GenerateOptions options;
  options.outputDirectory = dir;
  double generateSeconds = 0;
  for (auto _ : state) {
    state.PauseTiming();
    editor.db.replaceBlock(diagram.block);
    for (uint32_t top : diagram.tops) editor.highlights.add(editor.db.recordAt(top));
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const int result = zuv::generateCode(editor, options);
    generateSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != 0 || host.messages != 0) state.SkipWithError("generation stopped");
    if (editor.db.recordCount() != kDiagramRecords) state.SkipWithError("the diagram lost records");
  }
  // The compiler reads the file just produced (best of three).
  const std::string source = dir + "/S0E" + std::to_string(diagram.tops.front()) + ".C";
  double gccSeconds = 1e9;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(("gcc -std=c99 -fsyntax-only -x c '" + source + "'").c_str());
    gccSeconds = std::min(gccSeconds, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (status != 0) state.SkipWithError("gcc rejected the generated file");
  }
  state.counters["generate_ms"] = 1000.0 * generateSeconds / double(state.iterations());
  state.counters["gcc_ms"] = 1000.0 * gccSeconds;
  state.counters["bytes"] = double(std::filesystem::file_size(source));
  std::filesystem::remove_all(dir);
}

// Each iteration first copies the 84 MB block back, so a few iterations are enough.
BENCHMARK(BM_GenerateCode)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
