// SPDX-License-Identifier: MIT
// The view's columns of the element-type handler table: each row's draw, hit-test and snap
// operations (rows as in database/element_handlers.h).
#pragma once

#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;
struct PaintContext;

struct ViewHandlerRow {
  using DrawOp = void (*)(PaintContext&, Record);
  // The element, or none when the point misses it.
  using HitTestOp = Record (*)(Editor&, Record, int32_t x, int32_t y);
  // Moves the point onto the element; returns the ring number (0 or 1 without rings).
  using SnapOp = int (*)(Editor&, Record, int32_t& x, int32_t& y);

  constexpr ViewHandlerRow(DrawOp draw, HitTestOp hitTest, SnapOp snap)
      : drawElement(draw), hitTestElement(hitTest), snapToElement(snap) {}

  DrawOp drawElement;
  HitTestOp hitTestElement;
  SnapOp snapToElement;
};

// The row a record dispatches to (the nothing row for a bad handlerRow).
const ViewHandlerRow& viewHandlersOf(Record r);

}  // namespace zuv
