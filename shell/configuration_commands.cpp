// SPDX-License-Identifier: MIT
// The configuration and find commands: each runs its dialog over the editor session.
#include "shell/configuration_commands.h"

#include <memory>

#include "session/editor.h"
#include "session/repaint.h"
#include "session/transaction.h"
#include "shell/element_find_dialog.h"
#include "shell/language_editor_dialog.h"
#include "shell/operating_system_dialog.h"
#include "shell/preferences_dialog.h"
#include "shell/source_file_dialog.h"
#include "shell/text_find_dialog.h"

namespace zuv {

namespace {

// A setting stored by OK may change how the diagram is drawn (colour-coded rings,
// white-space bands): the window is repainted in full.
template <typename Dialog>
void runConfigurationDialog(Editor& editor) {
  Dialog dialog(editor);
  if (!editor.host.runDialog(dialog)) return;
  requestFullRepaint(editor, true);
}

// After a find: the highlights go, nothing stays selected, and the whole diagram is
// repainted (bringing a found element into view).
void endFind(Editor& editor) {
  editor.highlights.clear();
  editor.highlights.clearHighlightsOnPaint = true;
  editor.edit.selectedElement = {};
  editor.edit.editMode = EM_IDLE;
  editor.view.flashedElement = {};
  requestFullRepaint(editor, true);
}

}  // namespace

void showLanguageEditorConfiguration(Editor& editor) { runConfigurationDialog<LanguageEditorDialog>(editor); }
void showOperatingSystemConfiguration(Editor& editor) { runConfigurationDialog<OperatingSystemDialog>(editor); }
void showGeneratedSourceFileConfiguration(Editor& editor) { runConfigurationDialog<SourceFileDialog>(editor); }
void showPreferences(Editor& editor) { runConfigurationDialog<PreferencesDialog>(editor); }

void showElementFind(Editor& editor) {
  ElementFindDialog dialog(editor);
  editor.host.runDialog(dialog);
  if (!dialog.foundElement()) return;
  editor.view.focusElement = dialog.foundElement();
  endFind(editor);
}

void showTextFind(Editor& editor) {
  // One "Text find" at a time: the main window stays usable while it is open, and the
  // command then brings the open one to the front.
  if (editor.textFindOpen) return editor.host.raiseModelessDialog();
  editor.textFindOpen = true;
  editor.host.showModelessDialog(std::make_shared<TextFindDialog>(editor), [&editor] {
    // Closing it is a message of its own when the main window went on meanwhile.
    Transaction transaction(editor, MessageRole::Operation, "Text find");
    editor.textFindOpen = false;
    endFind(editor);
  });
}

}  // namespace zuv
