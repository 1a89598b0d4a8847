// Stand-ins for the placement rules, the wire syntax rules and the dialog dispatch until
// they are built: they accept everything and open nothing.
#include "editing/element_dialog_kind.h"
#include "editing/placement.h"
#include "editing/wire_syntax.h"
#include "session/editor.h"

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

bool checkWireSyntax(Editor&, Record) { return true; }
bool checkWireTypeChange(Editor&, Record, uint16_t) { return true; }
bool propagateCloneEnd(Editor&, Record, WireEnd, Record, int32_t, int32_t) { return true; }

ElementDialog elementDialogFor(Record) { return ElementDialog::None; }

}  // namespace zuv
