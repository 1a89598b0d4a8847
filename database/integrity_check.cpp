// SPDX-License-Identifier: MIT
// Renumbers every element in use whose element number is not its record index.
#include "database/integrity_check.h"

#include "database/diagram_database.h"
#include "platform/host.h"

namespace zuv {

uint32_t renumberElements(DiagramDatabase& db) {
  uint32_t corrections = 0;
  db.forEachInUse([&](Record r) {
    if (r.elementType() == ET_INVALID) return;
    const uint16_t index = uint16_t(r.index());
    if (r.elementNumber() != index) {
      r.setElementNumber(index);
      ++corrections;
    }
  });
  return corrections;
}

void checkIntegrity(DiagramDatabase& db, Host& host) {
  if (renumberElements(db) != 0) host.messageBox(kRenumberedMessage, "", MessageIcon::Warning);
  host.messageBox(kIntegrityCheckDoneMessage, kCaptionTalvex, MessageIcon::None);
}

}  // namespace zuv
