// The constant element-type handler table.
#include "database/element_handlers.h"

namespace zuv {

namespace {

void drawNothing(PaintContext&, Record) {}
void deleteNothing(Editor&, Record) {}
void dragNothing(Editor&, Record) {}
Record hitNothing(Editor&, Record, int32_t, int32_t) { return {}; }
int snapNothing(Editor&, Record, int32_t&, int32_t&) { return 0; }

constexpr ElementHandlerRow kNothingRow{drawNothing, deleteNothing, dragNothing, hitNothing, scheduleEraseOwned,
                                        snapNothing};

constexpr std::array<ElementHandlerRow, kHandlerRowCount> kTable{{
    {drawNode, deleteNode, dragGeneric, hitTestNode, scheduleEraseOwned, snapNode},                // 0 node
    {drawData, deleteOwnedChild, dragGeneric, hitTestBox, scheduleEraseOwned, snapBox},            // 1 data
    {drawHardware, deleteOwnedChild, dragGeneric, hitTestBox, scheduleEraseOwned, snapBox},        // 2 hardware
    {drawComment, deletePlain, dragGeneric, hitTestSmall, scheduleEraseOwned, snapRound},          // 3 comment
    {drawCondition, deletePlain, dragGeneric, hitTestSmall, scheduleEraseOwned, snapRound},        // 4 condition
    {drawAction, deletePlain, dragGeneric, hitTestSmall, scheduleEraseOwned, snapRound},           // 5 action
    {drawWire, deleteWire, dragWire, hitTestWire, scheduleEraseOwned, snapWire},                   // 6 wires
    {drawExecIcon, deletePlain, dragGeneric, hitTestIcon, scheduleEraseOwned, snapRound},          // 7 exec icon
    {drawTextFileIcon, deletePlain, dragGeneric, hitTestIcon, scheduleEraseOwned, snapRound},      // 8 text-file icon
    {drawMakeIcon, deletePlain, dragGeneric, hitTestIcon, scheduleEraseOwned, snapRound},          // 9 make icon
    // Rows 10 to 17: reserved for kinds that do not exist yet.
    {drawNothing, deleteNode, dragNothing, hitNothing, scheduleEraseOwned, snapNode},              // 10
    {drawNothing, deleteNode, dragNothing, hitNothing, scheduleEraseOwned, snapNode},              // 11
    {drawNothing, deletePlain, dragWire, hitTestWire, scheduleEraseOwned, snapNothing},            // 12
    {drawNothing, deleteNothing, dragNothing, hitTestNode, scheduleEraseOwned, snapNode},          // 13
    {drawNothing, deleteNode, dragGeneric, hitNothing, scheduleEraseOwned, snapNode},              // 14
    {drawNothing, deleteNode, dragGeneric, hitNothing, scheduleEraseOwned, snapNode},              // 15
    {drawNothing, deleteNothing, dragNothing, hitTestWire, scheduleEraseOwned, snapNode},          // 16
    {drawNothing, deleteNothing, dragGeneric, hitNothing, scheduleEraseOwned, snapNode},           // 17
}};

}  // namespace

const std::array<ElementHandlerRow, kHandlerRowCount>& elementHandlerTable() { return kTable; }

const ElementHandlerRow& handlerRowOf(Record r) {
  const uint32_t offset = r.handlerRow();
  if (offset % kHandlerRowStride != 0 || offset / kHandlerRowStride >= kHandlerRowCount) return kNothingRow;
  return kTable[offset / kHandlerRowStride];
}

}  // namespace zuv
