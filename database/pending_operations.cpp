// Deletion operations, to be replaced by the deletion module.
#include "database/element_handlers.h"

namespace zuv {

void deleteNode(Editor&, Record) {}
void deleteOwnedChild(Editor&, Record) {}
void deleteWire(Editor&, Record) {}
void deletePlain(Editor&, Record) {}
void scheduleEraseOwned(Editor&, Record) {}

}  // namespace zuv
