// SPDX-License-Identifier: MIT
// The lossless text of a full diagram (65,535 records) read back into its image, beside the
// listing of the same diagram in the same run: what zuv load and zuv dump do from their files
// (read, check, list or rebuild, checksum; the output discarded), and the parts in memory.
#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <sstream>
#include <streambuf>

#include <filesystem>
#include <fstream>

#include "bench/bench_diagrams.h"
#include "files/diagram_text.h"
#include "files/zuv_format.h"
#include "platform/file_io.h"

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

// The diagram and its text as files, written once.
const std::string& fileOf(const std::string& name, const std::string& contents) {
  static std::map<std::string, std::string> paths;
  auto [it, added] = paths.try_emplace(name);
  if (added) {
    it->second = (std::filesystem::temp_directory_path() / ("zuv-text-bench-" + name)).string();
    std::ofstream(it->second, std::ios::binary) << contents;
  }
  return it->second;
}
const std::string& diagramFile() {
  const std::vector<uint8_t>& b = fullDiagram().block();
  return fileOf("full.zuv", std::string(b.begin(), b.end()));
}
const std::string& textFile() { return fileOf("full.txt", fullText()); }

// zuv dump FILE > /dev/null: the file read and checked, its checksum, the listing.
void BM_DumpCommand(benchmark::State& state) {
  const std::string& path = diagramFile();
  Discard sink;
  std::ostream out(&sink);
  for (auto _ : state) {
    FileResult<std::vector<uint8_t>> file = readWholeFile(path);
    if (!file || !checkImage(file.value().data(), file.value().size()).ok()) state.SkipWithError("unreadable");
    DiagramDatabase db;
    db.replaceBlock(std::move(file.value()));
    writeDiagramText(db, out, TextForm::Listing, computeChecksum(db));
  }
}
BENCHMARK(BM_DumpCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// zuv load TEXT -o FILE without the write: the text read and turned into the file's image.
void BM_LoadCommand(benchmark::State& state) {
  const std::string& path = textFile();
  for (auto _ : state) {
    FileResult<std::vector<uint8_t>> text = readWholeFile(path);
    if (!text) state.SkipWithError("unreadable");
    const std::vector<uint8_t>& t = text.value();
    auto image = readDiagramText({reinterpret_cast<const char*>(t.data()), t.size()});
    if (!std::holds_alternative<std::vector<uint8_t>>(image)) state.SkipWithError("refused");
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(BM_LoadCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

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
