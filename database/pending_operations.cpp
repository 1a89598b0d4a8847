// Deletion operations, to be replaced by the deletion module.
#include "database/element_handlers.h"

namespace zuv {

// Gives the deletion, creation and integrity-check operations bodies that leave the diagram
// untouched; those with a result return an empty one.
void deleteNode(Editor&, Record) {}
void deleteOwnedChild(Editor&, Record) {}
void deleteWire(Editor&, Record) {}
void deletePlain(Editor&, Record) {}
void scheduleEraseOwned(Editor&, Record) {}

}  // namespace zuv

#include "database/element_creation.h"
#include "database/element_deletion.h"
#include "database/integrity_check.h"

namespace zuv {

// An empty Record tests false, so a caller that checks it sees that no element was made.
Record addElement(Editor&, bool) { return {}; }
Record createNewElement(Editor&, NewElement) { return {}; }
uint16_t nextFreeSignalNumber(DiagramDatabase&, Record) { return 0; }
void deleteElement(Editor&, Record) {}
void freeDependents(DiagramDatabase&, Record) {}
void deleteEntireDiagram(Editor&) {}
void checkIntegrity(DiagramDatabase&, Host&) {}

}  // namespace zuv
