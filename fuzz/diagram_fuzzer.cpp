// Arbitrary bytes read as a diagram file: the validity check, then everything that walks the
// records: owner walks, the integrity check, the listing, erase scheduling, deletion of every
// element, creation and "Delete entire diagram".
//
// The first byte chooses how the rest is read. Even: the rest is a whole file image. Odd: the
// rest is the record area, put behind the built-in template's header, and small link values
// are turned into links to records so the cascades see real structure.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "cli/diagram_dump.h"
#include "database/integrity_check.h"
#include "editing/element_commands.h"
#include "editing/erase_dependents.h"
#include "files/zuv_format.h"
#include "session/editor.h"
#include "tests/support/quiet_host.h"

namespace {

std::vector<uint8_t> recordsBehindTemplate(const uint8_t* data, size_t size) {
  using namespace zuv;
  std::vector<uint8_t> image = DiagramDatabase::templateImage();
  image.resize(kHeaderSize);
  const uint32_t count = uint32_t(std::min<size_t>(size / kRecordSize + (size % kRecordSize != 0), 64));
  image.resize(kHeaderSize + size_t(count) * kRecordSize, 0);
  std::copy(data, data + std::min<size_t>(size, count * kRecordSize), image.begin() + kHeaderSize);
  bytes::put<uint16_t>(&image[10], uint16_t(count));
  for (uint32_t i = 0; i < count; ++i) {
    for (uint32_t field : {20u, 24u, 28u, 32u}) {
      uint8_t* p = &image[kHeaderSize + i * kRecordSize + field];
      const uint32_t v = bytes::get<uint32_t>(p);
      if (v != 0 && v < 0x8000) bytes::put<uint32_t>(p, kHeaderSize + ((v - 1) % count) * kRecordSize);
    }
  }
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zuv;
  if (size == 0) return 0;
  std::vector<uint8_t> image = (data[0] & 1) ? recordsBehindTemplate(data + 1, size - 1)
                                             : std::vector<uint8_t>(data + 1, data + size);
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
