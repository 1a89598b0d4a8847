// SPDX-License-Identifier: MIT
// The element-type handler table's rows: which row a stored handlerRow selects.
#include "database/element_handlers.h"

#include <gtest/gtest.h>

#include "test_diagram.h"

namespace zuv {
namespace {

TEST(HandlerTable, RowOffsetsOutsideTheTableSelectTheNothingRow) {
  test::TestDiagram d;
  Record r = d.add(ET_NODE);
  for (uint32_t row = 0; row < kHandlerRowCount; ++row) {
    r.setHandlerRow(row * kHandlerRowStride);
    EXPECT_EQ(handlerRowIndex(r), row);
  }
  for (uint32_t offset : {1u, 23u, 25u, 432u, 456u, 0x80000000u, 0xFFFFFFFFu}) {
    r.setHandlerRow(offset);
    EXPECT_EQ(handlerRowIndex(r), kNothingRow) << offset;
  }
}

}  // namespace
}  // namespace zuv
