// SPDX-License-Identifier: MIT
// Where a node's rings lie: ring k's centre and bounding box in either layout.
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct RingCentre {
  int64_t x = 0, y = 0;
};

struct RingBox {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const RingBox&) const = default;
};

// Centre of ring k (1 = first): ring 1's centre moved k - 1 ring steps.
RingCentre ringCentre(Record node, int k);

// Bounding box of ring k: concentric rings grow by 8 units on every side per ring (the
// drawn pitch, whatever ringRadiusStep holds); totem-pole rings sit on their centres with
// half sizes grown by ringRadiusStep per ring.
RingBox ringBox(Record node, int k);

}  // namespace zuv
