// Placeholders of the commands whose subsystems are not built yet: they show nothing and
// change nothing. Each moves to its subsystem and its placeholder is deleted here.
#include "shell/deferred_commands.h"

namespace zuv {

void duplicateSelectedElements(Editor&) {}
void moveSelectedElements(Editor&) {}

}  // namespace zuv
