// Configuration and find commands whose dialogs are not built yet: they show nothing.
#include "shell/configuration_commands.h"

namespace zuv {

void showLanguageEditorConfiguration(Editor&) {}
void showOperatingSystemConfiguration(Editor&) {}
void showGeneratedSourceFileConfiguration(Editor&) {}
void showPreferences(Editor&) {}
void showElementFind(Editor&) {}
void showTextFind(Editor&) {}

}  // namespace zuv
