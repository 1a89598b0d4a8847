// The element-type handler table: 18 rows of six operations, chosen by a record's stored
// handlerRow (row * 24). Drawing, deletion, dragging, hit-testing, erasing of dependents
// and terminal snapping all dispatch through it; nothing switches on the element type.
#pragma once

#include <array>
#include <cstdint>

#include "database/diagram_database.h"

namespace zuv {

struct Editor;
struct PaintContext;

using DrawOp = void (*)(PaintContext&, Record);
using DeleteOp = void (*)(Editor&, Record);
using DragOp = void (*)(Editor&, Record);
using HitTestOp = Record (*)(Editor&, Record, int32_t x, int32_t y);
using EraseOwnedOp = void (*)(Editor&, Record);
using SnapOp = int (*)(Editor&, Record, int32_t& x, int32_t& y);  // returns the ring number

struct ElementHandlerRow {
  DrawOp drawElement;
  DeleteOp deleteElement;
  DragOp dragElement;
  HitTestOp hitTestElement;
  EraseOwnedOp scheduleEraseOwned;
  SnapOp snapToElement;
};

inline constexpr uint32_t kHandlerRowCount = 18;
inline constexpr uint32_t kHandlerRowStride = 24;

// Row indices stored (times 24) by the defaults of each kind.
enum HandlerRowIndex : uint32_t {
  ROW_NODE = 0, ROW_DATA = 1, ROW_HARDWARE = 2, ROW_COMMENT = 3, ROW_CONDITION = 4,
  ROW_ACTION = 5, ROW_WIRE = 6, ROW_EXEC_ICON = 7, ROW_TEXTFILE_ICON = 8, ROW_MAKE_ICON = 9,
};

const std::array<ElementHandlerRow, kHandlerRowCount>& elementHandlerTable();

// The row a record dispatches to; a handlerRow that is not a multiple of 24 below 432
// gives the row of "nothing" operations.
const ElementHandlerRow& handlerRowOf(Record r);

// The operations of the table, defined by the subsystem that owns each.
// Drawing (view/).
void drawNode(PaintContext&, Record);
void drawData(PaintContext&, Record);
void drawHardware(PaintContext&, Record);
void drawComment(PaintContext&, Record);
void drawCondition(PaintContext&, Record);
void drawAction(PaintContext&, Record);
void drawWire(PaintContext&, Record);
void drawExecIcon(PaintContext&, Record);
void drawTextFileIcon(PaintContext&, Record);
void drawMakeIcon(PaintContext&, Record);
// Deletion (database/).
void deleteNode(Editor&, Record);
void deleteOwnedChild(Editor&, Record);
void deleteWire(Editor&, Record);
void deletePlain(Editor&, Record);
// Dragging and erasing of dependents (editing/).
void dragGeneric(Editor&, Record);
void dragWire(Editor&, Record);
void scheduleEraseOwned(Editor&, Record);
// Hit-testing and snapping (view/).
Record hitTestNode(Editor&, Record, int32_t x, int32_t y);
Record hitTestBox(Editor&, Record, int32_t x, int32_t y);
Record hitTestSmall(Editor&, Record, int32_t x, int32_t y);
Record hitTestWire(Editor&, Record, int32_t x, int32_t y);
Record hitTestIcon(Editor&, Record, int32_t x, int32_t y);
int snapNode(Editor&, Record, int32_t& x, int32_t& y);
int snapBox(Editor&, Record, int32_t& x, int32_t& y);
int snapRound(Editor&, Record, int32_t& x, int32_t& y);
int snapWire(Editor&, Record, int32_t& x, int32_t& y);

}  // namespace zuv
