// SPDX-License-Identifier: MIT
// The view's rows of the handler table.
#include "view/view_handlers.h"

#include "database/element_handlers.h"
#include "view/data_renderer.h"
#include "view/hit_testing.h"
#include "view/icon_renderer.h"
#include "view/node_renderer.h"
#include "view/terminal_snapping.h"
#include "view/text_element_renderer.h"
#include "view/wire_renderer.h"

namespace zuv {

namespace {

// These three fill the unused cells of the table, so callers can call through any row without
// testing for a null pointer. A snap through snapNothing leaves both the point and the stored
// direction as they were.
void drawNothing(PaintContext&, Record) {}
Record hitNothing(Editor&, Record, int32_t, int32_t) { return {}; }
int snapNothing(Editor&, Record, int32_t&, int32_t&) { return 0; }

// A row is found by its position alone, so the order must stay in step with handlerRowIndex, and
// the nothing row stays last. Rows 12, 13 and 16 draw nothing yet still answer hit tests.
constexpr HandlerRows<ViewHandlerRow> kViewRows{{
    {drawNode, hitTestNode, snapNode},                // 0 node
    {drawData, hitTestBox, snapBox},                  // 1 data
    {drawHardware, hitTestBox, snapBox},              // 2 hardware
    {drawComment, hitTestSmall, snapRound},           // 3 comment
    {drawCondition, hitTestSmall, snapRound},         // 4 condition
    {drawAction, hitTestSmall, snapRound},            // 5 action
    {drawWire, hitTestWire, snapWire},                // 6 wires
    {drawExecIcon, hitTestIcon, snapRound},           // 7 exec icon
    {drawTextFileIcon, hitTestIcon, snapRound},       // 8 text-file icon
    {drawMakeIcon, hitTestIcon, snapRound},           // 9 make icon
    {drawNothing, hitNothing, snapNode},              // 10
    {drawNothing, hitNothing, snapNode},              // 11
    {drawNothing, hitTestWire, snapNothing},          // 12
    {drawNothing, hitTestNode, snapNode},             // 13
    {drawNothing, hitNothing, snapNode},              // 14
    {drawNothing, hitNothing, snapNode},              // 15
    {drawNothing, hitTestWire, snapNode},             // 16
    {drawNothing, hitNothing, snapNode},              // 17
    {drawNothing, hitNothing, snapNothing},           // nothing row
}};

}  // namespace

// No range check is made here: handlerRowIndex must give an index within the table. The reference
// stays valid for the whole run, as the table is a constant.
const ViewHandlerRow& viewHandlersOf(Record r) { return kViewRows[handlerRowIndex(r)]; }

}  // namespace zuv
