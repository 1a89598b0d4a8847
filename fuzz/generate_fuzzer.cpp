// SPDX-License-Identifier: MIT
// "Generate code for selected node[s]" on a fuzzed diagram: the nodes it marks as highlighted
// (bit 7 of markFlags, at most 128) are the top-level nodes, else its first node alone as the
// single selection. Files are read and written in memory (a text file "text.txt" exists), and
// the run is confined to its directory as `zuv generate` is. Input as fuzz/fuzz_input.h says.
#include <cstddef>
#include <cstdint>

#include "codegen/code_generator.h"
#include "files/zuv_format.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/memory_file_system.h"
#include "session/editor.h"
#include "tests/support/quiet_host.h"

ZUV_FUZZ_DIAGRAM_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  std::vector<uint8_t> image = fuzz::diagramImage(data, size);
  if (!checkImage(image.data(), image.size()).ok()) return 0;

  test::QuietHost host;
  fuzz::MemoryFileSystem files;
  const char kText[] = "int inserted;\r\n";
  files.file("/gen/text.txt").assign(kText, kText + sizeof kText - 1);
  Editor editor(host);
  editor.fileSystem = &files;
  editor.db.replaceBlock(std::move(image));
  editor.currentFileName = "/gen/fuzzed.zuv";
  editor.fileOpen = true;

  Record first;
  editor.db.forEachInUse([&](Record r) {
    if (r.elementType() != ET_NODE) return;
    if (!first) first = r;
    if (r.markFlags() & 0x80) editor.highlights.add(r);
  });
  if (!first) return 0;
  if (editor.highlights.entries.empty()) editor.edit.selectedElement = first;

  GenerateOptions options;
  options.outputDirectory = "/gen";
  options.confineToOutputDirectory = true;
  (void)generateCode(editor, options);
  return 0;
}
