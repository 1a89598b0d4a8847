// SPDX-License-Identifier: MIT
// Arbitrary bytes read as a diagram file: the validity check, then everything that walks the
// records: owner walks, the integrity check, the listing, erase scheduling, deletion of every
// element, creation and "Delete entire diagram".
//
// The input is read as fuzz/fuzz_input.h describes.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "cli/diagram_dump.h"
#include "database/integrity_check.h"
#include "editing/element_commands.h"
#include "editing/erase_dependents.h"
#include "files/zuv_format.h"
#include "fuzz/fuzz_input.h"
#include "session/editor.h"
#include "tests/support/quiet_host.h"

ZUV_FUZZ_DIAGRAM_MUTATOR

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  if (size == 0) return 0;
  std::vector<uint8_t> image = fuzz::diagramImage(data, size);
  if (!checkImage(image.data(), image.size()).ok()) return 0;

  zuv::test::QuietHost host;
  Editor editor(host);
  DiagramDatabase& db = editor.db;
  db.replaceBlock(std::move(image));
  (void)checksumMatches(db);

  db.forEachInUse([&](Record r) { (void)db.findRootOwner(r); });
  checkIntegrity(db, host);
  std::ostringstream listing;
  cli::dumpDiagram(db, listing);
  db.forEachInUse([&](Record r) {
    scheduleEraseOwned(editor, r);
    return false;
  });

  const uint32_t count = db.recordCount();
  for (uint32_t i = 0; i < count; ++i) {
    Record r = db.recordAt(i);
    if (r.isInUse()) deleteElement(editor, r);
  }
  for (NewElement kind : {NewElement::Comment, NewElement::Node, NewElement::Wire}) {
    editor.edit.newWireType = ET_SIGNAL_WIRE;
    createNewElement(editor, kind);
    editor.edit.editMode = EM_IDLE;
  }
  deleteEntireDiagram(editor);
  return 0;
}
