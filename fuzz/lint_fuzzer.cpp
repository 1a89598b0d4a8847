// SPDX-License-Identifier: MIT
// Arbitrary bytes read as a diagram (as the diagram target reads them), then every wire's
// syntax checked twice: by the editor's walk over every record on one copy and through the
// wire index on another. The verdicts, the messages and the snapped ends must agree; then the
// whole lint runs. The first byte chooses how the rest is read (fuzz/fuzz_input.h).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editing/diagram_lint.h"
#include "editing/wire_index.h"
#include "editing/wire_syntax.h"
#include "files/zuv_format.h"
#include "fuzz/fuzz_input.h"
#include "session/editor.h"

namespace {

class RecordingHost : public zuv::Host {
 public:
  zuv::MessageResult messageBox(std::string_view text, std::string_view, zuv::MessageIcon,
                                zuv::MessageButtons) override {
    shown.emplace_back(text);
    return zuv::MessageResult::Ok;
  }
  std::vector<std::string> shown;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  if (size == 0) return 0;
  std::vector<uint8_t> image = fuzz::diagramImage(data, size);
  if (!checkImage(image.data(), image.size()).ok()) return 0;

  RecordingHost walkHost, indexHost;
  Editor walk(walkHost), indexed(indexHost);
  walk.db.replaceBlock(image);
  indexed.db.replaceBlock(image);
  WireIndex index(indexed.db);
  const uint32_t count = walk.db.recordCount();
  for (uint32_t i = 0; i < count; ++i) {
    Record a = walk.db.recordAt(i), b = indexed.db.recordAt(i);
    if (!a.isInUse() || !a.isWire()) continue;
    if (checkWireSyntax(walk, a) != checkWireSyntax(indexed, b, index)) std::abort();
  }
  if (walkHost.shown != indexHost.shown || walk.db.block() != indexed.db.block()) std::abort();

  DiagramDatabase copy;
  copy.replaceBlock(std::move(image));
  (void)lintDiagram(copy);
  return 0;
}
