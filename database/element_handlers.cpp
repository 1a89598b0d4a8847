// SPDX-License-Identifier: MIT
// Choosing a record's row of the handler table.
#include "database/element_handlers.h"

namespace zuv {

uint32_t handlerRowIndex(Record r) {
  const uint32_t offset = r.handlerRow();
  if (offset % kHandlerRowStride != 0 || offset / kHandlerRowStride >= kHandlerRowCount) return kNothingRow;
  return offset / kHandlerRowStride;
}

}  // namespace zuv
