// SPDX-License-Identifier: MIT
// The configuration and find commands of the menu: each opens its dialog over the editor.
#pragma once

namespace zuv {

struct Editor;

void showLanguageEditorConfiguration(Editor& editor);
void showOperatingSystemConfiguration(Editor& editor);
void showGeneratedSourceFileConfiguration(Editor& editor);
void showPreferences(Editor& editor);
void showElementFind(Editor& editor);
void showTextFind(Editor& editor);

}  // namespace zuv
