// SPDX-License-Identifier: MIT
// "Import template..." and "Import diagram..." of a fuzzed file into a fixed diagram (the
// worked example), then the walks a merged diagram meets next: the integrity check, a full
// paint and deletion of what was imported. Input as fuzz/fuzz_input.h describes; the file
// is served from memory.
#include <cstddef>
#include <cstdint>

#include "database/integrity_check.h"
#include "editing/element_commands.h"
#include "examples/example_diagrams.h"
#include "examples/null_surface.h"
#include "files/import.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/memory_file_system.h"
#include "session/editor.h"
#include "shell/main_window.h"
#include "tests/support/quiet_host.h"
#include "view/paint_driver.h"
#include "view/view_scrolling.h"

ZUV_FUZZ_DIAGRAM_MUTATOR

namespace {

// Answers Yes to both imports' questions.
class ImportHost : public zuv::test::QuietHost {
 public:
  zuv::MessageResult messageBox(std::string_view text, std::string_view caption, zuv::MessageIcon icon,
                                zuv::MessageButtons buttons) override {
    QuietHost::messageBox(text, caption, icon, buttons);
    return buttons == zuv::MessageButtons::YesNo ? zuv::MessageResult::Yes : zuv::MessageResult::Ok;
  }
  std::optional<zuv::FileChoice> openFileDialog() override { return zuv::FileChoice{"/in/other.zuv", 10}; }
};

const std::vector<uint8_t>& fixedDiagram() {
  static const std::vector<uint8_t> image = zuv::examples::buildExampleImage(zuv::examples::exampleDiagrams()[0]);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  ImportHost host;
  fuzz::MemoryFileSystem files;
  files.file("/in/other.zuv") = fuzz::diagramImage(data, size);
  Editor editor(host);
  editor.fileSystem = &files;
  std::vector<uint8_t> base = fixedDiagram();
  // The fixed diagram takes the imported file's project number, so the merge goes ahead.
  if (files.file("/in/other.zuv").size() >= 37) std::copy_n(files.file("/in/other.zuv").begin() + 35, 2, base.begin() + 35);
  editor.db.replaceBlock(std::move(base));
  onViewSize(editor, kDefaultClientWidth, kDefaultClientHeight);

  importTemplate(editor);
  importDiagram(editor);
  checkIntegrity(editor.db, host);
  examples::NullSurface surface;
  drawInFullOnNextPaint(editor);
  for (int pass = 0; pass < 4 && editor.redraw.redrawState != REDRAW_NONE; ++pass) paintDiagram(editor, surface);
  const std::vector<Record> imported = editor.highlights.entries;
  for (Record r : imported)
    if (r.isInUse()) deleteElement(editor, r);
  return 0;
}
