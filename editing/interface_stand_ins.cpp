// Stand-ins for the wire syntax rules and the external editor until they are built: they
// accept everything and open nothing.
#include "editing/external_editor.h"
#include "editing/wire_syntax.h"
#include "session/editor.h"

namespace zuv {

bool checkWireSyntax(Editor&, Record) { return true; }
bool checkWireTypeChange(Editor&, Record, uint16_t) { return true; }
bool propagateCloneEnd(Editor&, Record, WireEnd, Record, int32_t, int32_t) { return true; }

void runExternalEditor(Editor&, Record) {}

}  // namespace zuv
