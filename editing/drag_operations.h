// The drag operations of the handler table: one for wires, one shared by every other kind.
#pragma once

#include "database/diagram_database.h"

namespace zuv {

struct Editor;

void dragGeneric(Editor& editor, Record element);
void dragWire(Editor& editor, Record wire);

}  // namespace zuv
