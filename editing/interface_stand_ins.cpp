// Stand-ins for the placement rules and the external editor until they are built: they
// accept everything and open nothing.
#include "editing/external_editor.h"
#include "editing/placement.h"
#include "shell/editor.h"

namespace zuv {

void placeNewElement(Editor& editor) {
  editor.edit.lastPlacedElement = editor.edit.pendingElement;
  editor.edit.editMode = EM_NEW_PLACING;
}
void releaseNewElement(Editor& editor) {
  editor.edit.pendingElement = {};
  editor.edit.editMode = EM_IDLE;
}
std::string_view ownershipRefusal(const DiagramDatabase&, Record, Record) { return {}; }
void makeDefaultLabel(Record) {}
void separateFromElement(Record, Record) {}
void shapeSameNodeWire(Record, Record) {}

void runExternalEditor(Editor&, Record) {}

}  // namespace zuv
