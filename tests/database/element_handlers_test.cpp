// The element-type handler table: its 18 rows and safe dispatch of rows that do not exist.
#include "database/element_handlers.h"

#include <gtest/gtest.h>

#include "test_diagram.h"

namespace zuv {
namespace {

// What a handlerRow outside the table dispatches to: the operations that do nothing.
const ElementHandlerRow& nothingRow() {
  test::TestDiagram d;
  Record r = d.add(ET_COMMENT);
  r.setHandlerRow(5);
  return handlerRowOf(r);
}

TEST(HandlerTable, RowsAreTheDefinedOperations) {
  const ElementHandlerRow& n = nothingRow();
  const DeleteOp noDelete = n.deleteElement;
  struct Row {
    DrawOp draw;
    DeleteOp del;
    DragOp drag;
    HitTestOp hit;
    SnapOp snap;
  };
  const Row expected[kHandlerRowCount] = {
      {drawNode, deleteNode, dragGeneric, hitTestNode, snapNode},
      {drawData, deleteOwnedChild, dragGeneric, hitTestBox, snapBox},
      {drawHardware, deleteOwnedChild, dragGeneric, hitTestBox, snapBox},
      {drawComment, deletePlain, dragGeneric, hitTestSmall, snapRound},
      {drawCondition, deletePlain, dragGeneric, hitTestSmall, snapRound},
      {drawAction, deletePlain, dragGeneric, hitTestSmall, snapRound},
      {drawWire, deleteWire, dragWire, hitTestWire, snapWire},
      {drawExecIcon, deletePlain, dragGeneric, hitTestIcon, snapRound},
      {drawTextFileIcon, deletePlain, dragGeneric, hitTestIcon, snapRound},
      {drawMakeIcon, deletePlain, dragGeneric, hitTestIcon, snapRound},
      {n.drawElement, deleteNode, n.dragElement, n.hitTestElement, snapNode},
      {n.drawElement, deleteNode, n.dragElement, n.hitTestElement, snapNode},
      {n.drawElement, deletePlain, dragWire, hitTestWire, n.snapToElement},
      {n.drawElement, noDelete, n.dragElement, hitTestNode, snapNode},
      {n.drawElement, deleteNode, dragGeneric, n.hitTestElement, snapNode},
      {n.drawElement, deleteNode, dragGeneric, n.hitTestElement, snapNode},
      {n.drawElement, noDelete, n.dragElement, hitTestWire, snapNode},
      {n.drawElement, noDelete, dragGeneric, n.hitTestElement, snapNode},
  };
  const auto& table = elementHandlerTable();
  for (uint32_t i = 0; i < kHandlerRowCount; ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    EXPECT_EQ(table[i].drawElement, expected[i].draw);
    EXPECT_EQ(table[i].deleteElement, expected[i].del);
    EXPECT_EQ(table[i].dragElement, expected[i].drag);
    EXPECT_EQ(table[i].hitTestElement, expected[i].hit);
    EXPECT_EQ(table[i].scheduleEraseOwned, &scheduleEraseOwned);
    EXPECT_EQ(table[i].snapToElement, expected[i].snap);
  }
  EXPECT_NE(noDelete, &deletePlain);
  EXPECT_NE(n.drawElement, &drawNode);
}

TEST(HandlerTable, RowOffsetsOutsideTheTableDispatchToNothing) {
  for (uint32_t offset : {1u, 23u, 25u, 432u, 456u, 0x80000000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(offset);
    test::TestDiagram d;
    Record node = d.add(ET_NODE);
    Record child = d.add(ET_DATA, node);
    node.setHandlerRow(offset);
    const ElementHandlerRow& row = handlerRowOf(node);
    row.deleteElement(d.editor, node);
    EXPECT_TRUE(node.isInUse() && child.isInUse());
    EXPECT_FALSE(row.hitTestElement(d.editor, node, 0, 0));
    int32_t x = 5, y = 6;
    EXPECT_EQ(row.snapToElement(d.editor, node, x, y), 0);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
  }
  test::TestDiagram d;
  Record r = d.add(ET_NODE);
  for (uint32_t row = 0; row < kHandlerRowCount; ++row) {
    r.setHandlerRow(row * 24);
    EXPECT_EQ(&handlerRowOf(r), &elementHandlerTable()[row]);
  }
}

}  // namespace
}  // namespace zuv
