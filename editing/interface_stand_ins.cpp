// Stand-in for the external editor until it is built: it opens nothing.
#include "editing/external_editor.h"
#include "session/editor.h"

namespace zuv {

void runExternalEditor(Editor&, Record) {}

}  // namespace zuv
