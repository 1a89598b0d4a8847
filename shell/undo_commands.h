// SPDX-License-Identifier: MIT
// Undo and Redo, the Edit menu's item texts, and the names of the steps the window's
// messages take (the steps themselves are the transactions of session/transaction.h).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "session/transaction.h"

namespace zuv {

struct Editor;

// Undo gives up an operation under way, or else goes one step back; Redo one step forward.
// Both restore the block, forget every element reference, follow the history with
// diagramChanged and repaint in full.
void undoCommand(Editor& editor);
void redoCommand(Editor& editor);
// Escape: a placement, drag, selection rectangle, "Move" or "Duplicate" under way is given
// up, the block byte for byte as before it began; what was highlighted stays highlighted.
void cancelOperation(Editor& editor);
bool undoAvailable(const Editor& editor);
bool redoAvailable(const Editor& editor);
// The Edit menu's items: "Undo Move", "Redo Node configuration"; "Undo" and "Redo" when greyed.
std::string undoItemText(const Editor& editor);
std::string redoItemText(const Editor& editor);

// The names the steps of commands, keys and the right button take.
std::string_view commandOperationName(uint16_t command);
std::string_view keyOperationName(const Editor& editor, int virtualKey);
std::string_view rightButtonOperationName(Editor& editor, int clientX, int clientY);

}  // namespace zuv
