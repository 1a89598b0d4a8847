// Drag operations of the mouse editor, not built yet: they leave the element where it is.
#include "editing/drag_operations.h"

namespace zuv {

void dragGeneric(Editor&, Record) {}
void dragWire(Editor&, Record) {}

}  // namespace zuv
