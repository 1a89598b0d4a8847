// Drag operations of the mouse editor, not built yet: they leave the element where it is.
#include "database/element_handlers.h"

namespace zuv {

void dragGeneric(Editor&, Record) {}
void dragWire(Editor&, Record) {}

}  // namespace zuv
