// SPDX-License-Identifier: MIT
// The lossless text of a full diagram (65,535 records) read back into its image, beside the
// listing of the same diagram (zuv dump's work) in the same run; and the text written.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>

#include "bench/bench_diagrams.h"
#include "files/diagram_text.h"
#include "files/zuv_format.h"

namespace zuv {
namespace {

// Counts what is written and keeps nothing, as /dev/null would.
class Discard : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int overflow(int c) override { return c; }
};

DiagramDatabase& fullDiagram() {
  static DiagramDatabase db = [] {
    DiagramDatabase d;
    d.replaceBlock(bench::buildCrowdedDiagram({.smallElements = -1}).image);
    return d;
  }();
  return db;
}

const std::string& fullText() {
  static const std::string text = [] {
    std::ostringstream out;
    writeDiagramText(fullDiagram(), out, TextForm::Lossless, computeChecksum(fullDiagram()));
    return out.str();
  }();
  return text;
}

void BM_DumpListing(benchmark::State& state) {
  DiagramDatabase& db = fullDiagram();
  Discard sink;
  std::ostream out(&sink);
  for (auto _ : state) writeDiagramText(db, out, TextForm::Listing, computeChecksum(db));
  state.counters["records"] = db.recordCount();
}
BENCHMARK(BM_DumpListing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteText(benchmark::State& state) {
  DiagramDatabase& db = fullDiagram();
  Discard sink;
  std::ostream out(&sink);
  for (auto _ : state) writeDiagramText(db, out, TextForm::Lossless, computeChecksum(db));
}
BENCHMARK(BM_WriteText)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadText(benchmark::State& state) {
  const std::string& text = fullText();
  auto first = readDiagramText(text);
  if (!std::holds_alternative<std::vector<uint8_t>>(first) ||
      std::get<std::vector<uint8_t>>(first) != fullDiagram().block())
    state.SkipWithError("the text does not give the diagram back");
  for (auto _ : state) {
    auto image = readDiagramText(text);
    benchmark::DoNotOptimize(image);
  }
  state.counters["text_MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zuv
