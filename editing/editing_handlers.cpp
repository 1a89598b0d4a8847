// SPDX-License-Identifier: MIT
// The mouse editor's rows of the handler table.
#include "editing/editing_handlers.h"

#include "database/element_handlers.h"
#include "editing/drag_operations.h"

namespace zuv {

namespace {

void dragNothing(Editor&, Record) {}

constexpr HandlerRows<EditingHandlerRow> kEditingRows{{
    {dragGeneric},  // 0 node
    {dragGeneric},  // 1 data
    {dragGeneric},  // 2 hardware
    {dragGeneric},  // 3 comment
    {dragGeneric},  // 4 condition
    {dragGeneric},  // 5 action
    {dragWire},     // 6 wires
    {dragGeneric},  // 7 exec icon
    {dragGeneric},  // 8 text-file icon
    {dragGeneric},  // 9 make icon
    {dragNothing},  // 10
    {dragNothing},  // 11
    {dragWire},     // 12
    {dragNothing},  // 13
    {dragGeneric},  // 14
    {dragGeneric},  // 15
    {dragNothing},  // 16
    {dragGeneric},  // 17
    {dragNothing},  // nothing row
}};

}  // namespace

const EditingHandlerRow& editingHandlersOf(Record r) { return kEditingRows[handlerRowIndex(r)]; }

}  // namespace zuv
