// Undo and Redo, and where the history takes its steps: at the end of each outermost
// message the window dispatches, once no operation is half-way, so that one user operation
// is one step whatever it changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zuv {

struct Editor;

enum class MessageRole {
  Paint,      // what the paint derives (levels, curves, ring numbers) joins the current state
  Passive,    // pointer moves, timer, size, focus, private messages: a step only when an
              // operation ended in them
  Operation,  // commands, keys, buttons, double-clicks: whatever they changed is a step
};

// Brackets one message. `name` names the step the message takes or the operation it begins
// (none: named after the mode it leaves the mouse editor in).
class HistoryScope {
 public:
  HistoryScope(Editor& editor, MessageRole role, std::string_view name = {});
  ~HistoryScope();
  HistoryScope(const HistoryScope&) = delete;
  HistoryScope& operator=(const HistoryScope&) = delete;

 private:
  void finish();

  Editor& editor_;
  MessageRole role_;
  std::string_view name_;
};

// A placement, drag, selection rectangle, group move or duplicate is under way.
bool operationInProgress(const Editor& editor);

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

// Told when Save wrote the block: the saved mark moves at the end of the message.
void noteDiagramSaved(Editor& editor);

inline constexpr std::string_view kHistoryDroppedMessage =
    "There was not enough memory to keep the undo history, so it has been cleared. The diagram itself is "
    "unchanged.";

}  // namespace zuv
