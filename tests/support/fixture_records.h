// SPDX-License-Identifier: MIT
// Builds diagram records for the find tests directly with the record accessors.
#pragma once

#include "support/diagram_builder.h"

namespace zuv::test {

// Makes record `index` an element of `type` in use (growing the record area as needed)
// with an empty-record image beneath; returns it.
inline Record putElement(DiagramDatabase& db, uint32_t index, uint16_t type) {
  return DiagramBuilder(db).skipTo(index).element(type);
}

}  // namespace zuv::test
